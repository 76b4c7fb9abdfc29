/* SPDX-License-Identifier: MIT */
// Benchmark inputs, generated in code with a fixed seed.
#ifndef LCUTIL_BENCH_INPUTS_H
#define LCUTIL_BENCH_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lcutil_bench {

// How the second string of a pair differs from the first.
enum class Pattern {
    SameCase,         // identical bytes
    CaseEveryLetter,  // every letter in the other case
    CaseRandom,       // about half the letters in the other case
    DifferEarly,      // same case, a real difference a quarter of the way in
    DifferLate,       // same case, a real difference at the last byte
};

struct PatternInfo {
    Pattern pattern;
    const char* name;
};

inline constexpr PatternInfo kPatterns[] = {
    {Pattern::SameCase, "same-case"},     {Pattern::CaseEveryLetter, "case-every-letter"},
    {Pattern::CaseRandom, "case-random"}, {Pattern::DifferEarly, "differ-early"},
    {Pattern::DifferLate, "differ-late"},
};

inline constexpr std::size_t kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 32, 64, 256, 1024, 4096};

// The bounded form at short counts: counts 1..kMaxShortCount on pairs of
// kLongerThanCounts letters, so the strings go on past the count.
inline constexpr std::uint32_t kMaxShortCount = 16;
inline constexpr std::size_t kLongerThanCounts = 64;

// Two strings of `length` letters, distinct allocations.
std::pair<std::string, std::string> makePair(Pattern pattern, std::size_t length);

// Positions a whole-string comparison of the pair reads: up to the deciding one.
std::size_t comparedPositions(Pattern pattern, std::size_t length);

// Short names as programs compare them: identifiers, HTTP header names and
// file extensions, in several spellings of case. With `maxLength`, only
// names of at most that many bytes.
std::vector<std::string> names(std::size_t maxLength = 0);

}  // namespace lcutil_bench

#endif
