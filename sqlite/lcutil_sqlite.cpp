// SPDX-License-Identifier: MIT
// The collation LCUTIL, the SQL functions lcutil_compare, lcutil_sort_key
// and lcutil_prefix_end, and their registration on a connection.

#include "lcUtil_sqlite.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "lcUtil.hpp"
#include "sqlite_api.h"

namespace {

// SQLite hands a collation each value as a length and bytes that need not be
// zero-terminated: only those bytes are read.
int collateLcUtil(void* /*context*/, int firstSize, const void* first, int secondSize, const void* second) noexcept {
    return lcutil::compare(std::string_view(static_cast<const char*>(first), static_cast<std::size_t>(firstSize)),
                           std::string_view(static_cast<const char*>(second), static_cast<std::size_t>(secondSize)));
}

// The first `count` bytes of `view`, or all of it. Built from data() and
// size() alone: substr() checks its position and may call into the C++
// runtime (at -O0 it does), which this part must never need.
std::string_view prefixOf(std::string_view view, std::uint32_t count) noexcept {
    return {view.data(), view.size() < count ? view.size() : std::size_t{count}};
}

// An argument as the C functions read a zero-terminated string: its bytes up
// to the first zero byte, or all of them.
std::string_view untilZero(const char* bytes, int size) noexcept {
    if (size <= 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(size);
    const void* const zero = std::memchr(bytes, 0, length);
    return {bytes, zero == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(zero) - bytes)};
}

// An argument of lcutil_compare: `text` is its zero-terminated text, or for
// a BLOB null, and then `view` holds its bytes up to the first zero.
struct Argument {
    const char* text = nullptr;
    std::string_view view;
};

// Reads `value` into `argument`; returns false when SQLite ran out of memory.
bool readArgument(sqlite3_value* value, Argument& argument) noexcept {
    if (sqlite3_value_type(value) == SQLITE_BLOB) {
        // A zero-length BLOB has no pointer; neither has one SQLite could
        // not bring into memory.
        const void* const bytes = sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        if (bytes == nullptr) {
            return size == 0;
        }
        argument.view = untilZero(static_cast<const char*>(bytes), size);
        return true;
    }
    const unsigned char* const text = sqlite3_value_text(value);
    if (text == nullptr) {
        return false;
    }
    argument.text = reinterpret_cast<const char*>(text);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    return true;
}

// The view of a text argument, once it is needed next to a BLOB.
std::string_view viewOf(sqlite3_value* value, const Argument& argument) noexcept {
    if (argument.text == nullptr) {
        return argument.view;
    }
    return untilZero(argument.text, sqlite3_value_bytes(value));
}

// Reads the count n of lcutil_compare(a, b, n) into `count`, or returns the
// error message. A count above 2^32 - 1 reads as 2^32 - 1: no SQLite value
// is that long, so the result is the same.
const char* readCount(sqlite3_value* value, std::uint32_t& count) noexcept {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            break;
        case SQLITE_FLOAT:
            return "lcutil_compare: n must be an INTEGER, not a REAL";
        case SQLITE_TEXT:
            return "lcutil_compare: n must be an INTEGER, not a TEXT";
        default:
            return "lcutil_compare: n must be an INTEGER, not a BLOB";
    }
    const sqlite3_int64 n = sqlite3_value_int64(value);
    if (n < 0) {
        return "lcutil_compare: n must not be negative";
    }
    count = n > sqlite3_int64{UINT32_MAX} ? UINT32_MAX : static_cast<std::uint32_t>(n);
    return nullptr;
}

// The value of the C function for two arguments read by readArgument.
std::int32_t compareArguments(sqlite3_value** argv, const Argument& first, const Argument& second, bool bounded,
                              std::uint32_t count) noexcept {
    if (first.text != nullptr && second.text != nullptr) {
        // Both zero-terminated: the C functions themselves.
        return bounded ? _VokNCompareISOLatin1(first.text, second.text, count)
                       : _VokCompareISOLatin1(first.text, second.text);
    }
    // Views free of zero bytes: lcutil::compare gives the C function's value,
    // and the bounded form is the comparison of the first `count` bytes.
    std::string_view a = viewOf(argv[0], first);
    std::string_view b = viewOf(argv[1], second);
    if (bounded) {
        a = prefixOf(a, count);
        b = prefixOf(b, count);
    }
    return lcutil::compare(a, b);
}

// lcutil_compare(a, b) and lcutil_compare(a, b, n); SQLite itself rejects
// any other number of arguments.
void compareFunction(sqlite3_context* context, int argc, sqlite3_value** argv) noexcept {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const bool bounded = argc == 3;
    std::uint32_t count = 0;
    if (bounded) {
        if (const char* const error = readCount(argv[2], count)) {
            sqlite3_result_error(context, error, -1);
            return;
        }
    }
    Argument first;
    Argument second;
    if (!readArgument(argv[0], first) || !readArgument(argv[1], second)) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_result_int(context, compareArguments(argv, first, second, bounded, count));
}

// lcutil_sort_key(x): x with a-z turned to A-Z, of x's type (a BLOB stays
// a BLOB, anything else is TEXT), NULL for NULL. Its byte order, which is
// SQLite's BINARY collation, is the order of COLLATE LCUTIL.
void sortKeyFunction(sqlite3_context* context, int /*argc*/, sqlite3_value** argv) noexcept {
    sqlite3_value* const value = argv[0];
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const void* const bytes = type == SQLITE_BLOB ? sqlite3_value_blob(value) : sqlite3_value_text(value);
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
    if (bytes == nullptr && size != 0) {
        sqlite3_result_error_nomem(context);
        return;
    }
    char* const key = static_cast<char*>(sqlite3_malloc64(size + 1));
    if (key == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    lcutil::sort_key(std::string_view(static_cast<const char*>(bytes), size), key);
    key[size] = '\0';
    if (type == SQLITE_BLOB) {
        sqlite3_result_blob64(context, key, size, sqlite3_free);
    } else {
        sqlite3_result_text64(context, key, size, sqlite3_free, SQLITE_UTF8);
    }
}

// lcutil_prefix_end(p): the least TEXT above every value that starts with p
// under LCUTIL, so that x >= p AND x < lcutil_prefix_end(p), compared with
// LCUTIL, holds exactly for the values that start with p. It is p folded,
// without its trailing 0xFF bytes, with its last byte raised to the next
// folded byte ('`' goes to '{', as a-z fold away). Where there is no such
// TEXT (p empty or all 0xFF) it is the empty BLOB, which sorts above every
// TEXT. NULL for NULL; any other value reads as its text.
void prefixEndFunction(sqlite3_context* context, int /*argc*/, sqlite3_value** argv) noexcept {
    sqlite3_value* const value = argv[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char* const text = sqlite3_value_text(value);
    auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
    if (text == nullptr && size != 0) {
        sqlite3_result_error_nomem(context);
        return;
    }
    while (size > 0 && text[size - 1] == 0xFF) {
        --size;
    }
    if (size == 0) {
        sqlite3_result_zeroblob(context, 0);
        return;
    }
    char* const end = static_cast<char*>(sqlite3_malloc64(size + 1));
    if (end == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    const char* const bytes = reinterpret_cast<const char*>(text);
    lcutil::sort_key(std::string_view(bytes, size), end);
    const auto last = static_cast<unsigned char>(end[size - 1]);
    end[size - 1] = static_cast<char>(last == '`' ? '{' : last + 1);
    end[size] = '\0';
    sqlite3_result_text64(context, end, size, sqlite3_free, SQLITE_UTF8);
}

}  // namespace

extern "C" int lcutil_sqlite_register(sqlite3* db) noexcept {
    if (db == nullptr) {
        return SQLITE_MISUSE;
    }
    int rc = sqlite3_create_collation_v2(db, "LCUTIL", SQLITE_UTF8, nullptr, collateLcUtil, nullptr);
    constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const int argc : {2, 3}) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_create_function_v2(db, "lcutil_compare", argc, kFunctionFlags, nullptr, compareFunction,
                                            nullptr, nullptr, nullptr);
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function_v2(db, "lcutil_sort_key", 1, kFunctionFlags, nullptr, sortKeyFunction, nullptr,
                                        nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function_v2(db, "lcutil_prefix_end", 1, kFunctionFlags, nullptr, prefixEndFunction, nullptr,
                                        nullptr, nullptr);
    }
    return rc;
}
