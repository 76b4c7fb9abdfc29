// SPDX-License-Identifier: MIT
// Page-edge and alignment sweep. For every deciding position up to 64 and
// every gap of 0 to 64 bytes between each string's last readable byte and an
// inaccessible page, the two strings placed independently, both forms give
// the exact result and read nothing after the deciding position, nor the
// byte at position `count`. A gap of 0 puts the next byte on the inaccessible
// page; wider gaps are poisoned when AddressSanitizer is on.

#include <lcUtil.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/guarded_memory.h"
#include "support/reference_model.h"

namespace {

using lcutil_test::GuardedMemory;
using lcutil_test::modelCompare;

constexpr std::size_t kMaxPosition = 64;
constexpr std::size_t kMaxGap = 64;

// How the walk ends at the deciding position.
enum class Ending { BothEnd, FirstEnds, SecondEnds, Differ };

const char* endingName(Ending ending) {
    switch (ending) {
        case Ending::BothEnd:
            return "BothEnd";
        case Ending::FirstEnds:
            return "FirstEnds";
        case Ending::SecondEnds:
            return "SecondEnds";
        case Ending::Differ:
            return "Differ";
    }
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, Ending ending) {
    return out << endingName(ending);
}

struct Pair {
    std::string first;   // bytes up to and including the deciding position
    std::string second;  // likewise
};

// Equal under folding before `position`, with case and byte mix varied by
// position; the ending decides at `position`.
Pair makePair(std::size_t position, Ending ending) {
    static const char kAlphabet[] =
        "aZ_q0`{M\xE9@k[z\x7F"
        "A";
    Pair pair;
    for (std::size_t i = 0; i < position; ++i) {
        const char byte = kAlphabet[(i * 7 + position) % (sizeof kAlphabet - 1)];
        const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        pair.first += byte;
        pair.second += letter && (i + position) % 3 == 0 ? static_cast<char>(byte ^ 0x20) : byte;
    }
    switch (ending) {
        case Ending::BothEnd:
            pair.first += '\0';
            pair.second += '\0';
            break;
        case Ending::FirstEnds:
            pair.first += '\0';
            pair.second += 'x';
            break;
        case Ending::SecondEnds:
            pair.first += '\xC9';
            pair.second += '\0';
            break;
        case Ending::Differ:
            pair.first += 'b';
            pair.second += '_';
            break;
    }
    return pair;
}

class PageEdgeSweep : public testing::TestWithParam<Ending> {
protected:
    GuardedMemory firstMemory;
    GuardedMemory secondMemory;
};

TEST_P(PageEdgeSweep, ExactResultAndNoReadPastTheDecidingPosition) {
    for (std::size_t position = 0; position <= kMaxPosition; ++position) {
        const Pair pair = makePair(position, GetParam());
        const std::int32_t expected = modelCompare(pair.first.c_str(), pair.second.c_str(), pair.first.size());
        ASSERT_EQ(expected, modelCompare(pair.first.c_str(), pair.second.c_str()));
        const auto at = static_cast<std::uint32_t>(position);
        for (std::size_t firstGap = 0; firstGap <= kMaxGap; ++firstGap) {
            for (std::size_t secondGap = 0; secondGap <= kMaxGap; ++secondGap) {
                const char* first = firstMemory.placeBeforeGuard(pair.first, firstGap);
                const char* second = secondMemory.placeBeforeGuard(pair.second, secondGap);
                // Counts past the deciding position, and the largest.
                ASSERT_EQ(_VokCompareISOLatin1(first, second), expected)
                    << "position " << position << ", gaps " << firstGap << "/" << secondGap;
                for (const std::uint32_t count : {at + 1U, at + 2U, 0x80000000U, 0xFFFFFFFFU}) {
                    ASSERT_EQ(_VokNCompareISOLatin1(first, second, count), expected)
                        << "position " << position << ", count " << count << ", gaps " << firstGap << "/" << secondGap;
                }
                // Counts that stop before the deciding position: the strings are cut
                // to `count` bytes, so the byte at position `count` is never there.
                for (const std::uint32_t count : {at / 2U, at}) {
                    const char* firstCut = firstMemory.placeBeforeGuard(pair.first.substr(0, count), firstGap);
                    const char* secondCut = secondMemory.placeBeforeGuard(pair.second.substr(0, count), secondGap);
                    ASSERT_EQ(_VokNCompareISOLatin1(firstCut, secondCut, count), 0)
                        << "position " << position << ", count " << count << ", gaps " << firstGap << "/" << secondGap;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, PageEdgeSweep,
                         testing::Values(Ending::BothEnd, Ending::FirstEnds, Ending::SecondEnds, Ending::Differ),
                         [](const testing::TestParamInfo<Ending>& param) {
                             return std::string(endingName(param.param));
                         });

}  // namespace
