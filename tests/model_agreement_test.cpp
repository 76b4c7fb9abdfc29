// SPDX-License-Identifier: MIT
// Both comparisons agree with the reference model on every pair of one-byte
// strings and on every short string built from the bytes that border the
// folding range.

#include "support/reference_model.h"

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using lcutil_test::modelCompare;

// Checks both comparison functions for exact equality with modelCompare, not just matching signs.
// One test walks all 65,536 ordered pairs of byte values; the other pairs up the strings that
// stringsOver builds and runs each pair through the whole form and through these counts. Counts 0
// to 3 stop inside or right at the end of strings of up to three bytes, and the two large ones run
// past the terminator.
constexpr std::uint32_t kCounts[] = {0U, 1U, 2U, 3U, 0x80000000U, 0xFFFFFFFFU};

TEST(ModelAgreement, EveryPairOfOneByteStrings) {
    // Value 0 makes an empty string, so the pairs also cover one or both sides ending at once.
    for (unsigned x = 0; x < 256; ++x) {
        for (unsigned y = 0; y < 256; ++y) {
            const std::array<char, 2> first{static_cast<char>(x), '\0'};
            const std::array<char, 2> second{static_cast<char>(y), '\0'};
            const std::int32_t expected = modelCompare(first.data(), second.data());
            ASSERT_EQ(_VokCompareISOLatin1(first.data(), second.data()), expected) << x << " vs " << y;
            ASSERT_EQ(_VokNCompareISOLatin1(first.data(), second.data(), 1), expected) << x << " vs " << y;
            ASSERT_EQ(_VokNCompareISOLatin1(first.data(), second.data(), 0xFFFFFFFFU), expected) << x << " vs " << y;
        }
    }
}

// Every string of up to three bytes over the given alphabet.
std::vector<std::string> stringsOver(const std::vector<char>& alphabet) {
    std::vector<std::string> all{""};
    std::size_t previous = 0;
    for (int length = 1; length <= 3; ++length) {
        const std::size_t end = all.size();
        // Only strings of the previous length are extended. Fixing `end` before the loop keeps the
        // new ones out of this round, and indexing stays valid when push_back reallocates. Eleven
        // bytes give 1, 12, 133, then 1464 strings.
        for (std::size_t i = previous; i < end; ++i) {
            for (const char byte : alphabet) {
                all.push_back(all[i] + byte);
            }
        }
        previous = end;
    }
    return all;
}

TEST(ModelAgreement, ShortStringsFromTheFoldingEdges) {
    // Zero must stay out of this list, because c_str() would then end early.
    const std::vector<char> edges{'\x01', '@', 'A', 'Z', '[', '`', 'a', 'z', '{', '\x80', '\xFF'};
    const std::vector<std::string> strings = stringsOver(edges);
    for (const std::string& first : strings) {
        for (const std::string& second : strings) {
            const char* a = first.c_str();
            const char* b = second.c_str();
            ASSERT_EQ(_VokCompareISOLatin1(a, b), modelCompare(a, b))
                << testing::PrintToString(first) << " vs " << testing::PrintToString(second);
            for (const std::uint32_t count : kCounts) {
                ASSERT_EQ(_VokNCompareISOLatin1(a, b, count), modelCompare(a, b, count))
                    << testing::PrintToString(first) << " vs " << testing::PrintToString(second) << ", count " << count;
            }
        }
    }
}

}  // namespace
