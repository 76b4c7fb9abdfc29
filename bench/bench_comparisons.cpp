// SPDX-License-Identifier: MIT
// Google Benchmark suite: lcUtil against its peers on generated inputs.
// Names are "<input>/<candidate>/<length>"; bench/report takes its list of
// cases from --benchmark_list_tests. Inputs "count-<pattern>" run the
// bounded form with the count as the last field, on longer strings.
//
// Each case also runs all its candidates in one benchmark, in interleaved
// rounds (interleaved_rounds.h): "<input>/interleaved/<length>" for the
// whole form, "interleaved-N" and "interleaved-N-half" for the bounded
// form with either count. Its counters are each candidate's median ns per
// call; bench/report takes its figures from these.

#include <benchmark/benchmark.h>
#include <lcUtil.h>
#include <strings.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "candidates.h"
#include "inputs.h"
#include "interleaved_rounds.h"
#include "peers/peers.h"

#ifdef LCUTIL_BENCH_CLANG_COPY
// The same module compiled by clang (bench/CMakeLists.txt).
extern "C" std::int32_t lcutilClang_VokCompareISOLatin1(const char* first, const char* second) noexcept;
extern "C" std::int32_t lcutilClang_VokNCompareISOLatin1(const char* first, const char* second,
                                                         std::uint32_t count) noexcept;
#endif

namespace {

using lcutil_bench::BoundedCandidate;
using lcutil_bench::BoundedFunction;
using lcutil_bench::libcStrncasecmp;
using lcutil_bench::WholeCandidate;
using lcutil_bench::WholeFunction;

std::int32_t byteScan(const char* first, const char* /*second*/) {
    return static_cast<std::int32_t>(lcutil_bench::byteScan(first));
}

// Every candidate is called through a pointer, so all pay the same call;
// strncasecmp and byte-scan need a wrapper that adds one direct jump.
const WholeCandidate kWhole[] = {
    {"lcUtil", _VokCompareISOLatin1},
#ifdef LCUTIL_BENCH_CLANG_COPY
    {"lcUtil-clang", lcutilClang_VokCompareISOLatin1},
#endif
    {"strcasecmp", strcasecmp},
    {"fold-every-byte", lcutil_bench::foldEveryByte},
    {"raw-compare-then-fold", lcutil_bench::rawCompareThenFold},
    {"tolower-loop", lcutil_bench::tolowerLoop},
    {"byte-scan", byteScan},
};

const BoundedCandidate kBounded[] = {
    {"lcUtil-N", _VokNCompareISOLatin1},
#ifdef LCUTIL_BENCH_CLANG_COPY
    {"lcUtil-N-clang", lcutilClang_VokNCompareISOLatin1},
#endif
    {"strncasecmp", libcStrncasecmp},
    {"fold-every-byte-N", lcutil_bench::foldEveryByteN},
    {"raw-compare-then-fold-N", lcutil_bench::rawCompareThenFoldN},
};

void runWhole(benchmark::State& state, WholeFunction function, const std::string& first, const std::string& second,
              std::size_t positions) {
    const char* a = first.c_str();
    const char* b = second.c_str();
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(function(a, b));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(positions));
}

void runBounded(benchmark::State& state, BoundedFunction function, const std::string& first, const std::string& second,
                std::uint32_t count, std::size_t positions) {
    const char* a = first.c_str();
    const char* b = second.c_str();
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(function(a, b, count));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(positions));
}

// Every ordered pair of names, compared in one pass.
void runNames(benchmark::State& state, WholeFunction function, const std::vector<std::string>& names) {
    for (auto _ : state) {
        for (const std::string& first : names) {
            for (const std::string& second : names) {
                benchmark::DoNotOptimize(function(first.c_str(), second.c_str()));
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(names.size() * names.size()));
}

// Calls per pass of an interleaved round; the round repeats a pass until
// the clock cannot blur it.
constexpr int kCallsPerPass = 64;

// The two strings of a case, one copy that all its candidates read, so
// that none of them gets strings placed better than the others'.
using SharedPair = std::shared_ptr<const std::pair<std::string, std::string>>;

lcutil_bench::Pass wholePass(const WholeCandidate& candidate, const SharedPair& pair) {
    return {candidate.name,
            [function = candidate.function, pair] {
                const char* a = pair->first.c_str();
                const char* b = pair->second.c_str();
                for (int i = 0; i < kCallsPerPass; ++i) {
                    benchmark::DoNotOptimize(a);
                    benchmark::DoNotOptimize(b);
                    benchmark::DoNotOptimize(function(a, b));
                }
            },
            kCallsPerPass};
}

lcutil_bench::Pass boundedPass(const std::string& name, BoundedFunction function, const SharedPair& pair,
                               std::uint32_t count) {
    return {name,
            [function, pair, count] {
                const char* a = pair->first.c_str();
                const char* b = pair->second.c_str();
                for (int i = 0; i < kCallsPerPass; ++i) {
                    benchmark::DoNotOptimize(a);
                    benchmark::DoNotOptimize(b);
                    benchmark::DoNotOptimize(function(a, b, count));
                }
            },
            kCallsPerPass};
}

lcutil_bench::Pass namesPass(const WholeCandidate& candidate, const std::vector<std::string>& names) {
    return {candidate.name,
            [function = candidate.function, &names] {
                for (const std::string& first : names) {
                    for (const std::string& second : names) {
                        benchmark::DoNotOptimize(function(first.c_str(), second.c_str()));
                    }
                }
            },
            static_cast<double>(names.size() * names.size())};
}

void registerInterleaved(const std::string& name, const std::vector<lcutil_bench::Pass>& passes) {
    // Google Benchmark keeps the benchmark it allocates here for the life of
    // the program; the analyzer loses sight of it in its registry.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    benchmark::RegisterBenchmark(name.c_str(), lcutil_bench::runInterleaved, passes);
}

void registerAll() {
    for (const auto& info : lcutil_bench::kPatterns) {
        for (const std::size_t length : lcutil_bench::kLengths) {
            const auto [first, second] = lcutil_bench::makePair(info.pattern, length);
            const std::size_t positions = lcutil_bench::comparedPositions(info.pattern, length);
            const std::string suffix = "/" + std::to_string(length);
            const auto pair = std::make_shared<const std::pair<std::string, std::string>>(first, second);
            std::vector<lcutil_bench::Pass> wholePasses;
            for (const WholeCandidate& candidate : kWhole) {
                benchmark::RegisterBenchmark((std::string(info.name) + "/" + candidate.name + suffix).c_str(), runWhole,
                                             candidate.function, first, second, positions);
                wholePasses.push_back(wholePass(candidate, pair));
            }
            registerInterleaved(std::string(info.name) + "/interleaved" + suffix, wholePasses);
            // The bounded forms, with a count that never runs out and with one
            // that stops half way.
            const auto half = static_cast<std::uint32_t>((length + 1) / 2);
            const std::size_t halfPositions = positions < half ? positions : half;
            std::vector<lcutil_bench::Pass> boundedPasses;
            std::vector<lcutil_bench::Pass> halfPasses;
            for (const BoundedCandidate& candidate : kBounded) {
                benchmark::RegisterBenchmark((std::string(info.name) + "/" + candidate.name + suffix).c_str(),
                                             runBounded, candidate.function, first, second, UINT32_MAX, positions);
                benchmark::RegisterBenchmark((std::string(info.name) + "/" + candidate.name + "-half" + suffix).c_str(),
                                             runBounded, candidate.function, first, second, half, halfPositions);
                boundedPasses.push_back(boundedPass(candidate.name, candidate.function, pair, UINT32_MAX));
                halfPasses.push_back(
                    boundedPass(std::string(candidate.name) + "-half", candidate.function, pair, half));
            }
            registerInterleaved(std::string(info.name) + "/interleaved-N" + suffix, boundedPasses);
            registerInterleaved(std::string(info.name) + "/interleaved-N-half" + suffix, halfPasses);
        }
    }
    // The bounded form at counts 1..16 on strings that go on past the count.
    for (const auto pattern : {lcutil_bench::Pattern::SameCase, lcutil_bench::Pattern::CaseEveryLetter}) {
        const char* name = pattern == lcutil_bench::Pattern::SameCase ? "count-same-case" : "count-case-every-letter";
        const auto [first, second] = lcutil_bench::makePair(pattern, lcutil_bench::kLongerThanCounts);
        const auto pair = std::make_shared<const std::pair<std::string, std::string>>(first, second);
        for (std::uint32_t count = 1; count <= lcutil_bench::kMaxShortCount; ++count) {
            std::vector<lcutil_bench::Pass> passes;
            for (const BoundedCandidate& candidate : kBounded) {
                benchmark::RegisterBenchmark(
                    (std::string(name) + "/" + candidate.name + "/" + std::to_string(count)).c_str(), runBounded,
                    candidate.function, first, second, count, count);
                passes.push_back(boundedPass(candidate.name, candidate.function, pair, count));
            }
            registerInterleaved(std::string(name) + "/interleaved-N/" + std::to_string(count), passes);
        }
    }
    // The name lists outlive every benchmark: the interleaved passes refer
    // to them.
    static const std::vector<std::string> shortNames = lcutil_bench::names(8);
    static const std::vector<std::string> allNames = lcutil_bench::names();
    std::vector<lcutil_bench::Pass> shortPasses;
    std::vector<lcutil_bench::Pass> allPasses;
    for (const WholeCandidate& candidate : kWhole) {
        if (std::string(candidate.name) == "byte-scan") {
            continue;
        }
        benchmark::RegisterBenchmark((std::string("names-short/") + candidate.name + "/0").c_str(), runNames,
                                     candidate.function, shortNames);
        benchmark::RegisterBenchmark((std::string("names-all/") + candidate.name + "/0").c_str(), runNames,
                                     candidate.function, allNames);
        shortPasses.push_back(namesPass(candidate, shortNames));
        allPasses.push_back(namesPass(candidate, allNames));
    }
    registerInterleaved("names-short/interleaved/0", shortPasses);
    registerInterleaved("names-all/interleaved/0", allPasses);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
