// SPDX-License-Identifier: MIT
// Candidates timed in interleaved rounds, inside one Google Benchmark: every
// iteration of the benchmark is one round, in which each candidate runs its
// pass, timed alone, in an order shuffled afresh each round. A slow spell
// of the machine then falls on every candidate alike, where benchmarks of
// their own, run one after another for tens of milliseconds each, see it
// fall on whichever ran then. The benchmark's counters hold each
// candidate's median time.
#ifndef LCUTIL_BENCH_INTERLEAVED_ROUNDS_H
#define LCUTIL_BENCH_INTERLEAVED_ROUNDS_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace lcutil_bench {

// One candidate's share of a round: `run` does `units` units of work (calls
// or workload iterations) with it, and is named as the candidate's own
// benchmark names it.
struct Pass {
    std::string name;
    std::function<void()> run;
    double units = 1.0;
};

// A pass runs back to back until it has taken at least this long, so that
// reading the clock is lost in it.
constexpr std::chrono::nanoseconds kShortestTimedRun{20000};

inline double nanosecondsOf(const std::function<void()>& run, std::size_t repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < repeats; ++i) {
        run();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Runs `passes` in interleaved rounds, one round per benchmark iteration,
// and sets the counter of each pass's name to its median nanoseconds per
// unit. The number of back-to-back runs of each pass in a round is fixed
// at the start, from the first pass, so that it takes kShortestTimedRun.
inline void runInterleaved(benchmark::State& state, const std::vector<Pass>& passes) {
    if (passes.empty()) {
        state.SkipWithError("no candidates");
        return;
    }
    passes.front().run();  // warm
    const double once = std::max(1.0, nanosecondsOf(passes.front().run, 1));
    const auto wanted = static_cast<double>(kShortestTimedRun.count());
    const auto repeats = static_cast<std::size_t>(std::max(1.0, std::ceil(wanted / once)));

    std::vector<std::size_t> order(passes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::vector<double>> samples(passes.size());
    std::mt19937 shuffler(20261225U);  // a fixed seed: every run shuffles alike
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const std::size_t index : order) {
            samples[index].push_back(nanosecondsOf(passes[index].run, repeats));
        }
    }
    if (samples.front().empty()) {
        return;
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        state.counters[passes[i].name] = median(samples[i]) / (static_cast<double>(repeats) * passes[i].units);
    }
}

}  // namespace lcutil_bench

#endif
