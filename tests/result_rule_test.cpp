// SPDX-License-Identifier: MIT
// Exact result values of both comparisons, from tables of cases.

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

// Runs two tables of literal strings against hand-written expected results, so the rule is pinned
// without a second implementation. Each whole-string row goes through the unbounded form and then
// through the bounded form with every count in kLongCounts; the bounded table adds counts that
// stop before, at and after the deciding position. Separate tests cover a zero count with null
// pointers and a count made from -1.
struct WholeCase {
    const char* first;
    const char* second;
    std::int32_t expected;
};

// GoogleTest prints a failing parameter through this operator, found by argument lookup because it
// shares the struct's namespace.
std::ostream& operator<<(std::ostream& out, const WholeCase& c) {
    return out << testing::PrintToString(c.first) << " vs " << testing::PrintToString(c.second);
}

// Counts that are at least as long as every string in the table, including
// the patterns whose signed reading is negative.
constexpr std::uint32_t kLongCounts[] = {64U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFEU, 0xFFFFFFFFU};

// Expected values are differences of unsigned bytes after letters fold to upper case. "_" against
// "a" is 95 - 65 = 30; folding to lower case would give 95 - 97 = -2. When one string ends there
// is no folding, so "ab" against "A" gives 98, not 66. In new rows, a hex escape swallows any hex
// digits that follow it.
const WholeCase kWholeCases[] = {
    // Matches.
    {"", "", 0},
    {"abc", "ABC", 0},
    {"z", "Z", 0},
    {"Hello, World!", "hELLO, wORLD!", 0},
    {"\xE9t\xE9", "\xE9T\xE9", 0},
    // One string ends: the other string's byte as stored, never folded.
    {"", "a", -97},
    {"a", "", 97},
    {"ab", "A", 98},
    {"AB", "a", 66},
    {"a", "ab", -98},
    {"A", "aB", -66},
    {"", "\xFF", -255},
    {"\xFF", "", 255},
    {"x\x80", "X", 128},
    // Both present: folded values differ.
    {"a", "B", -1},
    {"B", "a", 1},
    {"abcd", "ABCE", -1},
    {"_", "a", 30},
    {"a", "_", -30},
    {"_", "A", 30},
    {"Z", "[", -1},
    {"z", "[", -1},
    {"z", "`", -6},
    {"`", "@", 32},
    {"{", "[", 32},
    {"{", "A", 58},
    {"@", "a", -1},
    // Bytes from 0x80 compare by unsigned value and do not fold.
    {"\xE9", "\xC9", 32},
    {"\xE9", "A", 168},
    {"A", "\xE9", -168},
    {"\xE9", "a", 168},
    {"\xFF", "\x01", 254},
    {"\x80", "\x7F", 1},
    {"\xFE", "\xDE", 32},
};

class WholeStringResult : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeStringResult, MatchesTheRule) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(_VokCompareISOLatin1(c.first, c.second), c.expected);
}

TEST_P(WholeStringResult, BoundedFormWithALongCountAgrees) {
    const WholeCase& c = GetParam();
    // The deciding position comes before each of these counts, so the whole-string result must
    // hold unchanged.
    for (const std::uint32_t count : kLongCounts) {
        EXPECT_EQ(_VokNCompareISOLatin1(c.first, c.second, count), c.expected) << "count " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeStringResult, testing::ValuesIn(kWholeCases));

struct BoundedCase {
    const char* first;
    const char* second;
    // Rows are filled by position, so the count stays between the strings and the result.
    std::uint32_t count;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const BoundedCase& c) {
    return out << testing::PrintToString(c.first) << " vs " << testing::PrintToString(c.second) << ", count "
               << c.count;
}

// Rows repeat a pair with growing counts to show where the result changes. "abcd" against "ABCE"
// is 0 at count 3, then 68 - 69 = -1 at count 4 and beyond. "ab" against "abc" is 0 at count 2 and
// needs count 3 to reach the terminator, giving -99.
const BoundedCase kBoundedCases[] = {
    {"", "", 0, 0},
    {"", "", 1, 0},
    {"", "", 0xFFFFFFFFU, 0},
    {"a", "b", 0, 0},
    {"a", "b", 1, -1},
    {"abcd", "ABCE", 3, 0},
    {"abcd", "ABCE", 4, -1},
    {"abcd", "ABCE", 5, -1},
    {"ab", "abc", 2, 0},
    {"ab", "abc", 3, -99},
    {"ab", "abc", 0x80000000U, -99},
    {"ab", "A", 1, 0},
    {"ab", "A", 2, 98},
    {"A", "aB", 1, 0},
    {"A", "aB", 2, -66},
    {"_x", "ay", 1, 30},
    {"xyz\xE9", "XYZ\xC9", 3, 0},
    {"xyz\xE9", "XYZ\xC9", 4, 32},
};

class BoundedResult : public testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedResult, MatchesTheRule) {
    const BoundedCase& c = GetParam();
    EXPECT_EQ(_VokNCompareISOLatin1(c.first, c.second, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundedResult, testing::ValuesIn(kBoundedCases));

TEST(Bounded, CountZeroReadsNothingEvenThroughNullPointers) {
    EXPECT_EQ(_VokNCompareISOLatin1(nullptr, nullptr, 0), 0);
    EXPECT_EQ(_VokNCompareISOLatin1("a", nullptr, 0), 0);
    EXPECT_EQ(_VokNCompareISOLatin1(nullptr, "b", 0), 0);
}

TEST(Bounded, CallerMinusOneIsTheLargestCount) {
    // The conversion wraps modulo 2^32 to 0xFFFFFFFF. A count taken as signed could end the walk
    // at once and give 0 instead of 98.
    const auto minusOne = static_cast<std::uint32_t>(-1);
    EXPECT_EQ(_VokNCompareISOLatin1("ab", "A", minusOne), 98);
    EXPECT_EQ(_VokNCompareISOLatin1("same", "SAME", minusOne), 0);
}

}  // namespace
