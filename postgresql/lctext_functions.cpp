// SPDX-License-Identifier: MIT
// strpos, replace, split_part and translate on lctext: text's functions with
// a-z folded to A-Z in the value and the other arguments, every other byte
// compared as it is. Their answers at the edges are text's (an empty needle
// is found at 1 and replaces nothing, split_part past the last field gives
// ''), and positions count characters in the database's encoding.
//
// The search is lcutil::find on the bytes as stored. In UTF-8 and the
// single-byte encodings a match of a valid needle always starts and ends on
// character boundaries (ASCII bytes never occur inside a UTF-8 character);
// in the other multibyte encodings a match found inside a character is
// skipped, as text's own search does.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "lcUtil.hpp"

#if defined(__GNUC__) && !defined(PGDLLEXPORT)
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif

extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"

PG_FUNCTION_INFO_V1(lctext_strpos);
PG_FUNCTION_INFO_V1(lctext_replace);
PG_FUNCTION_INFO_V1(lctext_split_part);
PG_FUNCTION_INFO_V1(lctext_translate);
}

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string_view viewOf(text* value) {
    return {VARDATA_ANY(value), static_cast<std::size_t>(VARSIZE_ANY_EXHDR(value))};
}

// view.substr(start, count) for start <= view.size(), without substr's
// range check (its throw would pull in the C++ runtime, which this module
// does not link).
std::string_view slice(std::string_view view, std::size_t start, std::size_t count = npos) {
    const std::size_t rest = view.size() - start;
    return {view.data() + start, count < rest ? count : rest};
}

std::string_view argument(FunctionCallInfo fcinfo, int index) {
    return viewOf(PG_GETARG_TEXT_PP(index));
}

constexpr bool isLetterByte(unsigned byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Whether the database's characters may hold bytes a byte search would
// match on their own: a multibyte encoding other than UTF-8.
bool needsBoundaryCheck() {
    return pg_database_encoding_max_length() > 1 && GetDatabaseEncoding() != PG_UTF8;
}

// Folded matches of a needle of 1 byte or more in a text, left to right,
// each starting on a character boundary.
class Matches {
public:
    Matches(std::string_view haystack, std::string_view needle)
        : text_(haystack), needle_(needle), checkBoundaries_(needsBoundaryCheck()) {}

    // The first match at or after byte `from`, or npos.
    std::size_t next(std::size_t from) {
        for (;;) {
            const std::size_t found = lcutil::find(text_, needle_, from);
            if (found == npos || !checkBoundaries_ || onBoundary(found)) {
                return found;
            }
            from = found + 1;
        }
    }

private:
    // Walks characters from the last boundary seen (positions only grow).
    bool onBoundary(std::size_t at) {
        while (boundary_ < at) {
            boundary_ += static_cast<std::size_t>(pg_mblen(text_.data() + boundary_));
        }
        return boundary_ == at;
    }

    std::string_view text_;
    std::string_view needle_;
    bool checkBoundaries_;
    std::size_t boundary_ = 0;
};

// Characters in bytes [0, size) of data.
int charactersIn(const char* data, std::size_t size) {
    return pg_database_encoding_max_length() == 1 ? static_cast<int>(size)
                                                  : pg_mbstrlen_with_len(data, static_cast<int>(size));
}

text* textOf(std::string_view bytes) {
    return cstring_to_text_with_len(bytes.data(), static_cast<int>(bytes.size()));
}

void append(StringInfo buffer, std::string_view bytes) {
    appendBinaryStringInfo(buffer, bytes.data(), static_cast<int>(bytes.size()));
}

// The bytes of one character at data (the database's encoding).
std::size_t characterLength(const char* data) {
    return static_cast<std::size_t>(pg_mblen(data));
}

// The fields of source split at folded occurrences of a non-empty delimiter.
int fieldsOf(std::string_view source, std::string_view delimiter) {
    Matches matches(source, delimiter);
    int fields = 1;
    for (std::size_t at = matches.next(0); at != npos; at = matches.next(at + delimiter.size())) {
        ++fields;
    }
    return fields;
}

// Field `field` (1 or more) of source split at folded occurrences of a
// non-empty delimiter, or nothing past the last.
std::string_view fieldAt(std::string_view source, std::string_view delimiter, int field) {
    Matches matches(source, delimiter);
    std::size_t start = 0;
    for (int i = 1; i < field; ++i) {
        const std::size_t found = matches.next(start);
        if (found == npos) {
            return {};
        }
        start = found + delimiter.size();
    }
    const std::size_t end = matches.next(start);
    return slice(source, start, end == npos ? npos : end - start);
}

// Whether every byte is ASCII.
bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80U; });
}

// translate when `from` and `to` are ASCII: a table of what each ASCII byte
// becomes. In every server encoding an ASCII byte is a character of its
// own and the bytes of other characters are 0x80 or above, which no
// character of `from` matches: they are copied.
text* translateAscii(std::string_view source, std::string_view from, std::string_view to) {
    constexpr int keep = -1;
    constexpr int drop = -2;
    int map[128];
    for (int& entry : map) {
        entry = keep;
    }
    for (std::size_t i = from.size(); i-- > 0;) {  // the first place wins
        const auto byte = static_cast<unsigned char>(from[i]);
        const int target = i < to.size() ? static_cast<unsigned char>(to[i]) : drop;
        map[byte] = target;
        if (isLetterByte(byte)) {
            map[byte ^ 0x20U] = target;
        }
    }
    text* result = static_cast<text*>(palloc(VARHDRSZ + source.size()));
    char* out = VARDATA(result);
    std::size_t length = 0;
    for (const char byte : source) {
        const auto value = static_cast<unsigned char>(byte);
        const int target = value < 0x80U ? map[value] : keep;
        if (target == keep) {
            out[length++] = byte;
        } else if (target != drop) {
            out[length++] = static_cast<char>(target);
        }
    }
    SET_VARSIZE(result, VARHDRSZ + length);
    return result;
}

}  // namespace

extern "C" {

// strpos(value, needle): the character position of the needle's first
// folded occurrence, 1 for an empty needle, 0 when absent.
PGDLLEXPORT Datum lctext_strpos(PG_FUNCTION_ARGS) {
    const std::string_view haystack = argument(fcinfo, 0);
    const std::string_view needle = argument(fcinfo, 1);
    if (needle.empty()) {
        PG_RETURN_INT32(1);
    }
    Matches matches(haystack, needle);
    const std::size_t found = matches.next(0);
    PG_RETURN_INT32(found == npos ? 0 : charactersIn(haystack.data(), found) + 1);
}

// replace(value, from, to): every folded occurrence of `from`, left to
// right and not overlapping, replaced by `to`; an empty `from` or value
// gives the value.
PGDLLEXPORT Datum lctext_replace(PG_FUNCTION_ARGS) {
    const std::string_view source = argument(fcinfo, 0);
    const std::string_view from = argument(fcinfo, 1);
    const std::string_view to = argument(fcinfo, 2);
    Matches matches(source, from);
    std::size_t found = from.empty() ? npos : matches.next(0);
    if (found == npos) {
        PG_RETURN_TEXT_P(textOf(source));
    }
    StringInfoData buffer;
    initStringInfo(&buffer);
    std::size_t done = 0;
    while (found != npos) {
        append(&buffer, slice(source, done, found - done));
        append(&buffer, to);
        done = found + from.size();
        found = matches.next(done);
    }
    append(&buffer, slice(source, done));
    text* result = textOf(std::string_view(buffer.data, static_cast<std::size_t>(buffer.len)));
    pfree(buffer.data);
    PG_RETURN_TEXT_P(result);
}

// split_part(value, delimiter, n): field n (from the end when negative) of
// the value split at folded occurrences of the delimiter; '' past the last
// field; 0 is an error. An empty delimiter leaves one field, the value.
PGDLLEXPORT Datum lctext_split_part(PG_FUNCTION_ARGS) {
    const std::string_view source = argument(fcinfo, 0);
    const std::string_view delimiter = argument(fcinfo, 1);
    int field = PG_GETARG_INT32(2);
    if (field == 0) {
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("field position must not be zero")));
    }
    if (source.empty()) {
        PG_RETURN_TEXT_P(textOf({}));
    }
    if (delimiter.empty()) {
        PG_RETURN_TEXT_P(textOf(field == 1 || field == -1 ? source : std::string_view()));
    }
    if (field < 0) {
        // Counted from the start; past the first field gives ''.
        field = fieldsOf(source, delimiter) + field + 1;
        if (field <= 0) {
            PG_RETURN_TEXT_P(textOf({}));
        }
    }
    PG_RETURN_TEXT_P(textOf(fieldAt(source, delimiter, field)));
}

// translate(value, from, to): each character of the value that equals, a-z
// folded, a character of `from` becomes the character at the same place in
// `to` (the first such place), or is dropped when `to` is shorter.
PGDLLEXPORT Datum lctext_translate(PG_FUNCTION_ARGS) {
    const std::string_view source = argument(fcinfo, 0);
    const std::string_view from = argument(fcinfo, 1);
    const std::string_view to = argument(fcinfo, 2);
    if (isAscii(from) && isAscii(to)) {
        PG_RETURN_TEXT_P(translateAscii(source, from, to));
    }
    StringInfoData buffer;
    initStringInfo(&buffer);
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t length = characterLength(source.data() + at);
        const std::string_view character = slice(source, at, length);
        at += length;
        // The place of the character in `from`, counted in characters.
        int place = -1;
        int index = 0;
        for (std::size_t f = 0; f < from.size(); ++index) {
            const std::size_t width = characterLength(from.data() + f);
            if (width == character.size() && lcutil::equal(slice(from, f, width), character)) {
                place = index;
                break;
            }
            f += width;
        }
        if (place < 0) {
            append(&buffer, character);
            continue;
        }
        std::size_t t = 0;
        for (int i = 0; i < place && t < to.size(); ++i) {
            t += characterLength(to.data() + t);
        }
        if (t < to.size()) {
            append(&buffer, slice(to, t, characterLength(to.data() + t)));
        }
    }
    text* result = textOf(std::string_view(buffer.data, static_cast<std::size_t>(buffer.len)));
    pfree(buffer.data);
    PG_RETURN_TEXT_P(result);
}

}  // extern "C"
