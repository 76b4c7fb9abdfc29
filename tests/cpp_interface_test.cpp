// SPDX-License-Identifier: MIT
// lcUtil.hpp: compare, equal and hash on views, against models of the rule.
// Terminated strings give the C function's exact values; views are
// length-counted, hold zero bytes as ordinary bytes and are never read past
// their end.

#include "support/all_strings.h"
#include "support/guarded_memory.h"
#include "support/reference_model.h"

#include <lcUtil.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;
using lcutil_test::GuardedMemory;
using lcutil_test::modelCompare;
using lcutil_test::modelFold;
using lcutil_test::modelViewOrder;
using lcutil_test::sign;

using lcutil_test::allStrings;

// Checks every function on one pair of views against the models; returns
// the first disagreement, or "".
std::string disagreement(std::string_view first, std::string_view second) {
    const int value = lcutil::compare(first, second);
    const int order = modelViewOrder(first, second);
    const bool noZero = first.find('\0') == std::string_view::npos && second.find('\0') == std::string_view::npos;
    if (noZero) {
        // Terminated copies: the exact value, by both overloads.
        const std::string a(first);
        const std::string b(second);
        const std::int32_t expected = modelCompare(a.c_str(), b.c_str());
        if (value != expected || lcutil::compare(a.c_str(), b.c_str()) != expected) {
            return "value " + std::to_string(value) + ", expected " + std::to_string(expected);
        }
    }
    if (sign(value) != order) {
        return "sign of " + std::to_string(value) + ", expected " + std::to_string(order);
    }
    if (lcutil::equal(first, second) != (order == 0) || lcutil::equal_to{}(first, second) != (order == 0)) {
        return "equal disagrees with the order";
    }
    if (lcutil::less{}(first, second) != (order < 0)) {
        return "less disagrees with the order";
    }
    if (order == 0 && lcutil::hash{}(first) != lcutil::hash{}(second)) {
        return "equal views hash differently";
    }
    return "";
}

std::string show(std::string_view first, std::string_view second) {
    return testing::PrintToString(std::string(first)) + " vs " + testing::PrintToString(std::string(second));
}

// Terminated strings: the exact value of _VokCompareISOLatin1, from both
// overloads, and equal, less and hash in agreement.
struct ExactCase {
    const char* first;
    const char* second;
    int expected;
};

const ExactCase kExactCases[] = {
    {"", "", 0},
    {"abc", "ABC", 0},
    {"ab", "A", 98},
    {"A", "aB", -66},
    {"_", "a", 30},
    {"a", "_", -30},
    {"z", "[", -1},
    {"`", "@", 32},
    {"", "\xFF", -255},
    {"\xFF", "", 255},
    {"\xE9", "\xC9", 32},
    {"\xE9", "A", 168},
    {"abcd", "ABCE", -1},
    {"content-type", "Content-Type", 0},
    {"0123456789abcdefX", "0123456789ABCDEF", 88},  // past one 16-byte block
};

TEST(CppCompare, TerminatedStringsGiveTheExactValue) {
    for (const ExactCase& c : kExactCases) {
        SCOPED_TRACE(show(c.first, c.second));
        EXPECT_EQ(lcutil::compare(c.first, c.second), c.expected);
        EXPECT_EQ(lcutil::compare(std::string_view(c.first), std::string_view(c.second)), c.expected);
        EXPECT_EQ(lcutil::compare(std::string(c.first), std::string(c.second)), c.expected);
        EXPECT_EQ(disagreement(c.first, c.second), "");
    }
}

TEST(CppCompare, AllShortStringsAgreeWithTheModels) {
    // Bytes on both sides of the folding range, a case pair, 0x80 and 0xFF.
    const std::vector<std::string> strings = allStrings("\x01@AZ[_`az{\x7F\x80\xC1\xE1\xFF"sv, 2);
    for (const std::string& first : strings) {
        for (const std::string& second : strings) {
            const std::string problem = disagreement(first, second);
            ASSERT_EQ(problem, "") << show(first, second);
        }
    }
}

// Long views that differ at one position, anywhere across the 8-byte words
// and the tail, after a stretch that matches only under folding, with views
// of the same size and with one view longer: the deciding byte pairs of
// every kind, zero bytes included.
TEST(CppCompare, DecidingPositionAnywhere) {
    const std::pair<char, char> kDeciding[] = {{'a', 'B'},  {'B', 'a'},  {'_', 'a'},     {'z', '['}, {'\xE9', '\xC9'},
                                               {'\0', 'a'}, {'A', '\0'}, {'\0', '\xFF'}, {'q', 'Q'}};
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const auto& [x, y] : kDeciding) {
                std::string first(length, 'k');
                std::string second(length, 'K');
                first[at] = x;
                second[at] = y;
                const std::string problem = disagreement(first, second);
                ASSERT_EQ(problem, "") << show(first, second);
                // The shorter view ends the common part: its last word.
                const std::string longer = second + "Zz";
                ASSERT_EQ(disagreement(first, longer), "") << show(first, longer);
                ASSERT_EQ(disagreement(longer, first), "") << show(longer, first);
                // Zero bytes: the sign of the difference at `at`, as for the
                // bounded form.
                EXPECT_EQ(sign(lcutil::compare(first, second)),
                          sign(modelCompare(first.data() + at, second.data() + at, 1)))
                    << show(first, second);
            }
        }
    }
}

// Zero bytes inside views: ordinary bytes of value 0, so the whole view is
// compared; a proper prefix orders first even before a zero byte.
struct ZeroCase {
    std::string_view first;
    std::string_view second;
    int expected;
};

const ZeroCase kZeroCases[] = {
    {"a"sv, "a\0"sv, -1},
    {"a\0"sv, "a"sv, 1},
    {"\0"sv, ""sv, 1},
    {""sv, "\0\0"sv, -1},
    {"a\0"sv, "A\0"sv, 0},
    {"a\0b"sv, "A\0B"sv, 0},
    {"a\0b"sv, "a\0c"sv, -1},
    {"a\0c"sv, "A\0B"sv, 1},
    {"a\0b"sv, "ab"sv, -98},
    {"ab"sv, "a\0b"sv, 98},
    {"a\0b"sv, "a\0"sv, 98},
    {"a\0"sv, "a\0B"sv, -66},
    {"\0\0x"sv, "\0\0X"sv, 0},
    {"\0\0x"sv, "\0\0y"sv, -1},
    {"x\0"sv, "X\0\xE9"sv, -233},
    {"0123456789\0abcdefgh"sv, "0123456789\0ABCDEFGI"sv, -1},
};

TEST(CppCompare, ZeroBytesAreOrdinaryBytes) {
    for (const ZeroCase& c : kZeroCases) {
        SCOPED_TRACE(show(c.first, c.second));
        EXPECT_EQ(lcutil::compare(c.first, c.second), c.expected);
        EXPECT_EQ(disagreement(c.first, c.second), "");
    }
}

TEST(CppCompare, AllShortStringsWithZeroBytesAgreeWithTheModels) {
    const std::vector<std::string> strings = allStrings("\0aAb_\xE1"sv, 3);
    for (const std::string& first : strings) {
        for (const std::string& second : strings) {
            const std::string problem = disagreement(first, second);
            ASSERT_EQ(problem, "") << show(first, second);
        }
    }
}

// Views that end right before an inaccessible page, at every length across
// the 8-byte words, the 32-byte blocks and a tail: any read past the view
// crashes. Under AddressSanitizer a read of the poisoned gap is reported too.
class CppViewBounds : public testing::Test {
protected:
    GuardedMemory firstMemory;
    GuardedMemory secondMemory;
};

TEST_F(CppViewBounds, NothingPastTheViewIsRead) {
    const std::string lower = "abcdefghijklmnopqrstuvwxyz_0123456789[]`{}\xE1\xC1@abcdefghijklmnop";
    std::string upper = lower;
    for (char& c : upper) {
        c = static_cast<char>(modelFold(static_cast<unsigned char>(c)));
    }
    for (const std::size_t gap : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
        for (std::size_t length = 0; length <= lower.size(); ++length) {
            SCOPED_TRACE("length " + std::to_string(length) + ", gap " + std::to_string(gap));
            const std::string_view a(firstMemory.placeBeforeGuard(std::string_view(lower).substr(0, length), gap),
                                     length);
            const std::string_view b(secondMemory.placeBeforeGuard(std::string_view(upper).substr(0, length), gap),
                                     length);
            EXPECT_EQ(lcutil::compare(a, b), 0);
            EXPECT_TRUE(lcutil::equal(a, b));
            EXPECT_EQ(lcutil::hash{}(a), lcutil::hash{}(b));
            if (length > 0) {
                // One view a byte shorter: the prefix orders first, by the
                // other view's last byte as stored.
                const std::string_view shorter = b.substr(0, length - 1);
                EXPECT_EQ(lcutil::compare(a, shorter), static_cast<unsigned char>(a.back()));
                EXPECT_EQ(lcutil::compare(shorter, a), -static_cast<unsigned char>(a.back()));
                EXPECT_FALSE(lcutil::equal(shorter, a));
            }
        }
    }
}

TEST(CppViews, AViewIntoABufferEndsAtItsSize) {
    const std::string buffer = "Key=Value\nkey=other";
    const std::string_view key = std::string_view(buffer).substr(0, 3);
    const std::string_view other = std::string_view(buffer).substr(10, 3);
    EXPECT_EQ(lcutil::compare(key, other), 0);
    EXPECT_TRUE(lcutil::equal(key, other));
    EXPECT_EQ(lcutil::hash{}(key), lcutil::hash{}(other));
    EXPECT_EQ(lcutil::compare(key, std::string_view(buffer).substr(10, 4)), -'=');
    EXPECT_EQ(lcutil::compare(std::string_view(), std::string_view()), 0);
    EXPECT_TRUE(lcutil::equal(std::string_view(), ""));
    EXPECT_EQ(lcutil::hash{}(std::string_view()), lcutil::hash{}(""));
}

// Every pair of byte values, at word starts, word ends and in the tail:
// equal holds exactly when both bytes fold alike, and then the hashes agree.
TEST(CppHash, ConsistentWithEqualOverAllByteValues) {
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{13}, std::size_t{32}, std::size_t{45}}) {
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            std::string first(length, 'q');
            std::string second(length, 'Q');
            for (unsigned x = 0; x < 256; ++x) {
                first[at] = static_cast<char>(x);
                const std::size_t firstHash = lcutil::hash{}(first);
                for (unsigned y = 0; y < 256; ++y) {
                    second[at] = static_cast<char>(y);
                    const bool same =
                        modelFold(static_cast<unsigned char>(x)) == modelFold(static_cast<unsigned char>(y));
                    ASSERT_EQ(lcutil::equal(first, second), same) << "bytes " << x << ", " << y << " at " << at;
                    if (same) {
                        ASSERT_EQ(firstHash, lcutil::hash{}(second)) << "bytes " << x << ", " << y << " at " << at;
                    }
                }
            }
        }
    }
}

// The hash sees every byte: the 256 one-byte changes at any position give as
// many hash values as there are folded bytes (230). The process's secret
// is random, so all 64 bits are compared: a chance collision in 32 would
// come up.
TEST(CppHash, EveryByteOfTheViewCounts) {
    constexpr std::size_t kFoldedByteCount = 256 - 26;
    const lcutil::detail::HashSecret& secret = lcutil::detail::processSecret();
    const auto value = [&secret](std::string_view text) {
        return lcutil::detail::hashFolded(text.data(), text.size(), secret);
    };
    for (std::size_t length = 1; length <= 72; length += length < 40 ? 1 : 8) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'm');
            std::set<std::uint64_t> hashes;
            for (unsigned x = 0; x < 256; ++x) {
                text[at] = static_cast<char>(x);
                hashes.insert(value(text));
            }
            ASSERT_EQ(hashes.size(), kFoldedByteCount) << "length " << length << ", position " << at;
        }
    }
    // The size counts too: zero bytes appended make new views.
    EXPECT_NE(value("ab"sv), value("ab\0"sv));
    EXPECT_NE(value(""sv), value("\0"sv));
}

}  // namespace
