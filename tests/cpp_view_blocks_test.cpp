// SPDX-License-Identifier: MIT
// lcUtil.hpp's views at every length from 0 to 100 and every alignment of
// both views, against the models: compare's exact value, equal, hash and
// sort_key, with a difference at every position, a case difference at every
// position, case differing everywhere, zero bytes inside, and views that
// end at an inaccessible page. Built twice: with the platform's vector code
// and with LCUTIL_PORTABLE (the word code).

#include "support/guarded_memory.h"
#include "support/reference_model.h"

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using lcutil_test::GuardedMemory;
using lcutil_test::modelCompare;
using lcutil_test::modelFold;
using lcutil_test::modelViewOrder;
using lcutil_test::sign;

constexpr std::size_t kLongest = 100;
constexpr std::size_t kAlignments = 16;

// Letters of both cases among the bytes that fold differently or not at all.
const std::string& longText() {
    static const std::string text = [] {
        const std::string pattern = "The/quick-Brown_fox.jumps@over[the]lazy`dog{0123456789}\xE9\xC9~Zz";
        std::string repeated;
        while (repeated.size() < kLongest) {
            repeated += pattern;
        }
        return repeated.substr(0, kLongest);
    }();
    return text;
}

bool isLetter(char byte) {
    return (static_cast<unsigned char>(byte) | 0x20U) - 0x61U < 26U;
}

std::string otherCase(std::string text) {
    for (char& byte : text) {
        if (isLetter(byte)) {
            byte = static_cast<char>(byte ^ 0x20);
        }
    }
    return text;
}

std::string modelKey(std::string_view text) {
    std::string key(text);
    for (char& byte : key) {
        byte = static_cast<char>(modelFold(static_cast<unsigned char>(byte)));
    }
    return key;
}

// Every view function on one pair against the models: "" or what is wrong.
std::string disagreement(std::string_view first, std::string_view second) {
    const int value = lcutil::compare(first, second);
    const int order = modelViewOrder(first, second);
    if (first.find('\0') == std::string_view::npos && second.find('\0') == std::string_view::npos) {
        const std::int32_t expected = modelCompare(std::string(first).c_str(), std::string(second).c_str());
        if (value != expected) {
            return "compare " + std::to_string(value) + ", expected " + std::to_string(expected);
        }
    } else if (sign(value) != order) {
        return "compare " + std::to_string(value) + ", expected the sign " + std::to_string(order);
    }
    if (lcutil::equal(first, second) != (order == 0)) {
        return "equal disagrees with the order";
    }
    const lcutil::hash hash;
    if (order == 0 && hash(first) != hash(second)) {
        return "equal views hash differently";
    }
    if (lcutil::hash_with_seed(7)(first) != lcutil::hash_with_seed(7)(std::string(first))) {
        return "the hash depends on where the view lies";
    }
    if (lcutil::sort_key(first) != modelKey(first)) {
        return "sort_key of the first view";
    }
    return "";
}

// Two buffers that place a view at any of kAlignments offsets from a
// 16-byte boundary.
class Placed {
public:
    std::string_view place(std::string_view bytes, std::size_t alignment) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): only the address's value is used
        const auto address = reinterpret_cast<std::uintptr_t>(buffer_.data());
        const std::size_t start = (kAlignments - address % kAlignments) % kAlignments + alignment;
        buffer_.replace(start, bytes.size(), bytes);
        return {buffer_.data() + start, bytes.size()};
    }

private:
    std::string buffer_ = std::string(kLongest + 2 * kAlignments, '\x55');
};

// Case changes, differences and zero bytes at each position of each length,
// each view at every alignment (the second one at two alignments for each
// of the first's, so that every pair of offsets modulo 16 comes up across
// the lengths).
TEST(CppViewBlocks, EveryLengthAlignmentAndPosition) {
    Placed firstBuffer;
    Placed secondBuffer;
    const std::string flipped = otherCase(longText());
    // Pairs of bytes whose folded values differ, including the letters'
    // neighbours and the high bytes, at position p in turn.
    static const char kDiffering[][2] = {{'a', 'b'},     {'_', 'a'},    {'`', '@'}, {'{', '['},      {'\xE9', '\xC9'},
                                         {'z', 'Z' + 1}, {'A', '\x80'}, {'0', '/'}, {'\x7F', '\xFF'}};
    for (std::size_t length = 0; length <= kLongest; ++length) {
        const std::string same = longText().substr(0, length);
        const std::string other = flipped.substr(0, length);
        for (std::size_t alignA = 0; alignA < kAlignments; ++alignA) {
            for (const std::size_t alignB : {alignA, (alignA + length + 5) % kAlignments}) {
                SCOPED_TRACE("length " + std::to_string(length) + ", alignments " + std::to_string(alignA) + " and " +
                             std::to_string(alignB));
                const auto check = [&](std::string_view a, std::string_view b) {
                    const std::string_view placedA = firstBuffer.place(a, alignA);
                    const std::string_view placedB = secondBuffer.place(b, alignB);
                    ASSERT_EQ(disagreement(placedA, placedB), "")
                        << testing::PrintToString(std::string(a)) << " vs " << testing::PrintToString(std::string(b));
                    ASSERT_EQ(disagreement(placedB, placedA), "");
                };
                check(same, same);
                check(same, other);
                if (length > 0) {
                    check(same, other.substr(0, length - 1));  // a proper prefix, by the last byte
                }
                for (std::size_t p = 0; p < length; ++p) {
                    std::string differ = other;
                    differ[p] = kDiffering[p % std::size(kDiffering)][0];
                    std::string against = same;
                    against[p] = kDiffering[p % std::size(kDiffering)][1];
                    check(differ, against);
                    if (isLetter(same[p])) {
                        std::string oneCase = same;
                        oneCase[p] = static_cast<char>(oneCase[p] ^ 0x20);
                        check(same, oneCase);
                    }
                    std::string zero = other;
                    zero[p] = '\0';
                    check(zero, same);
                    std::string bothZero = same;
                    bothZero[p] = '\0';
                    check(zero, bothZero);
                }
            }
        }
    }
}

// Views whose last byte is the last one before an inaccessible page, at
// every length and in both casings, deciding at the last byte or not at all:
// a read of one byte past either view crashes.
TEST(CppViewBlocks, ViewsEndingAtAGuardPage) {
    GuardedMemory firstMemory;
    GuardedMemory secondMemory;
    GuardedMemory keyMemory;
    const std::string flipped = otherCase(longText());
    for (std::size_t length = 0; length <= kLongest; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string last = flipped.substr(0, length);
        if (length > 0) {
            last.back() = '\xFF';
        }
        for (const std::string& second : {flipped.substr(0, length), last}) {
            const std::string_view a(firstMemory.placeAtEnd(std::string_view(longText()).substr(0, length)), length);
            const std::string_view b(secondMemory.placeAtEnd(second), length);
            ASSERT_EQ(disagreement(a, b), "");
            ASSERT_EQ(disagreement(b, a), "");
            // The key written right up to the page: nothing past it.
            const std::string_view key(keyMemory.placeAtEnd(std::string(length, '\0')), length);
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the memory is the test's own
            lcutil::sort_key(b, const_cast<char*>(key.data()));
            ASSERT_EQ(std::string(key), modelKey(b));
        }
    }
}

// The code under test is the one the platform should get.
TEST(CppViewBlocks, ThePlatformsCodeIsChosen) {
#if defined(LCUTIL_PORTABLE)
    const bool expectVector = false;
#elif defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    const bool expectVector = true;
#elif (defined(__aarch64__) || defined(_M_ARM64)) && \
    !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
    const bool expectVector = true;
#else
    const bool expectVector = false;
#endif
#if defined(LCUTIL_FOLD_VECTOR)
    EXPECT_TRUE(expectVector);
#else
    EXPECT_FALSE(expectVector);
#endif
}

}  // namespace
