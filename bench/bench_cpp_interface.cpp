// SPDX-License-Identifier: MIT
// Google Benchmark: the C++ interface of lcUtil.hpp against what it wraps
// or replaces, in one run.
//   compare/<input>/1024: lcutil::compare on two std::string against
//     _VokCompareISOLatin1 on the same bytes (goal: within 1.1 times);
//   hash/<length>: lcutil::hash against std::hash<std::string_view> on the
//     same view (goal: at least 0.8 times the throughput).
// Run it pinned with repetitions and read the medians, e.g.
//   taskset -c 2 lcutil_bench_cpp --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <lcUtil.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace {

// `length` bytes of mixed-case text with digits and punctuation.
std::string text(std::size_t length) {
    static constexpr char kAlphabet[] = "The quick brown Fox jumps over the lazy Dog, 0123456789_-";
    std::string result(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        result[i] = kAlphabet[(i * 7U + i / 13U) % (sizeof kAlphabet - 1U)];
    }
    return result;
}

// The same text with every letter in the other case.
std::string otherCase(std::string value) {
    for (char& c : value) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        c = letter ? static_cast<char>(c ^ 0x20) : c;
    }
    return value;
}

constexpr std::size_t kCompareLength = 1024;

void setBytes(benchmark::State& state, std::size_t perIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(perIteration));
}

template <bool kCaseDiffers>
void compareC(benchmark::State& state) {
    const std::string first = text(kCompareLength);
    const std::string second = kCaseDiffers ? otherCase(first) : first;
    for (auto _ : state) {
        const char* a = first.c_str();
        const char* b = second.c_str();
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(_VokCompareISOLatin1(a, b));
    }
    setBytes(state, kCompareLength);
}

template <bool kCaseDiffers>
void compareViews(benchmark::State& state) {
    std::string first = text(kCompareLength);
    std::string second = kCaseDiffers ? otherCase(first) : first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        benchmark::DoNotOptimize(lcutil::compare(first, second));
    }
    setBytes(state, kCompareLength);
}

template <bool kCaseDiffers>
void equalViews(benchmark::State& state) {
    std::string first = text(kCompareLength);
    std::string second = kCaseDiffers ? otherCase(first) : first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        benchmark::DoNotOptimize(lcutil::equal(first, second));
    }
    setBytes(state, kCompareLength);
}

template <typename Hash>
void hashView(benchmark::State& state) {
    const std::string bytes = text(static_cast<std::size_t>(state.range(0)));
    std::string_view view = bytes;
    const Hash hash;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(hash(view));
    }
    setBytes(state, view.size());
}

BENCHMARK(compareC<false>)->Name("compare/same-case/1024/_VokCompareISOLatin1");
BENCHMARK(compareViews<false>)->Name("compare/same-case/1024/lcutil::compare");
BENCHMARK(compareC<true>)->Name("compare/case-every-letter/1024/_VokCompareISOLatin1");
BENCHMARK(compareViews<true>)->Name("compare/case-every-letter/1024/lcutil::compare");
BENCHMARK(equalViews<false>)->Name("equal/same-case/1024/lcutil::equal");
BENCHMARK(equalViews<true>)->Name("equal/case-every-letter/1024/lcutil::equal");
BENCHMARK(hashView<std::hash<std::string_view>>)->Name("hash/std::hash")->Arg(16)->Arg(1024);
BENCHMARK(hashView<lcutil::hash>)->Name("hash/lcutil::hash")->Arg(16)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
