// SPDX-License-Identifier: MIT
// Neither comparison reads a byte past the deciding position, nor the byte at
// position `count`. Each string is placed so that the byte after its last
// readable one lies on an inaccessible page: a read too far crashes the test.

#include "support/guarded_memory.h"

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using lcutil_test::GuardedMemory;

class ReadBounds : public testing::Test {
protected:
    GuardedMemory firstMemory;
    GuardedMemory secondMemory;
};

// Each side holds exactly the bytes up to and including the deciding position.
struct DecidingCase {
    std::string_view first;
    std::string_view second;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const DecidingCase& c) {
    return out << testing::PrintToString(c.first) << " vs " << testing::PrintToString(c.second);
}

const DecidingCase kDecidingCases[] = {
    {"\0"sv, "\0"sv, 0},      {"abc\0"sv, "ABC\0"sv, 0}, {"ab\0"sv, "ABc"sv, -99}, {"abc"sv, "AB\0"sv, 99},
    {"\0"sv, "\xE9"sv, -233}, {"xyzq"sv, "XYZr"sv, -1},  {"_"sv, "a"sv, 30},       {"Latin\xE9"sv, "lATIN\xC9"sv, 32},
};

class ReadBoundsWhole : public ReadBounds, public testing::WithParamInterface<DecidingCase> {};

TEST_P(ReadBoundsWhole, StopsAtTheDecidingPosition) {
    const DecidingCase& c = GetParam();
    const char* first = firstMemory.placeAtEnd(c.first);
    const char* second = secondMemory.placeAtEnd(c.second);
    EXPECT_EQ(_VokCompareISOLatin1(first, second), c.expected);
    EXPECT_EQ(_VokNCompareISOLatin1(first, second, 0xFFFFFFFFU), c.expected);
    EXPECT_EQ(_VokNCompareISOLatin1(first, second, static_cast<std::uint32_t>(c.first.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadBoundsWhole, testing::ValuesIn(kDecidingCases));

// Long enough to cross several of the walk's unrolled blocks.
constexpr std::string_view kLower = "abcdefgh_0123\xE9ijklmnopqrstuvwxyz[`{@~ abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kUpper = "ABCDEFGH_0123\xE9IJKLMNOPQRSTUVWXYZ[`{@~ ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST_F(ReadBounds, StopsAtTheDecidingPositionAtEveryLength) {
    for (std::size_t length = 0; length < kLower.size(); ++length) {
        const std::string_view prefix = kLower.substr(0, length);
        std::string ended(prefix);
        ended += '\0';
        std::string upperEnded(kUpper.substr(0, length));
        upperEnded += '\0';
        std::string differing(kUpper.substr(0, length));
        differing += '\x7F';
        // Both end: 0. `second` goes on with 0x7F: -127. A real difference: +1 ('B' - 'A').
        const char* first = firstMemory.placeAtEnd(ended);
        EXPECT_EQ(_VokCompareISOLatin1(first, secondMemory.placeAtEnd(upperEnded)), 0) << length;
        EXPECT_EQ(_VokCompareISOLatin1(first, secondMemory.placeAtEnd(differing)), -127) << length;
        EXPECT_EQ(_VokNCompareISOLatin1(first, secondMemory.placeAtEnd(differing), 0xFFFFFFFFU), -127) << length;
        const char* b = firstMemory.placeAtEnd(std::string(kUpper.substr(0, length)) + 'b');
        const char* a = secondMemory.placeAtEnd(std::string(prefix) + 'A');
        EXPECT_EQ(_VokCompareISOLatin1(b, a), 1) << length;
        EXPECT_EQ(_VokNCompareISOLatin1(b, a, static_cast<std::uint32_t>(length + 1)), 1) << length;
    }
}

TEST_F(ReadBounds, NeverReadsTheByteAtPositionCount) {
    // Matching bytes with no terminator: only the count ends the walk.
    for (std::size_t count = 1; count <= kLower.size(); ++count) {
        const char* first = firstMemory.placeAtEnd(kLower.substr(0, count));
        const char* second = secondMemory.placeAtEnd(kUpper.substr(0, count));
        EXPECT_EQ(_VokNCompareISOLatin1(first, second, static_cast<std::uint32_t>(count)), 0) << "count " << count;
    }
}

TEST_F(ReadBounds, CountZeroTouchesNeitherString) {
    EXPECT_EQ(_VokNCompareISOLatin1(firstMemory.guard(), secondMemory.guard(), 0), 0);
    EXPECT_EQ(_VokNCompareISOLatin1(firstMemory.guard(), nullptr, 0), 0);
}

}  // namespace
