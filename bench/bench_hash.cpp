// SPDX-License-Identifier: MIT
// Google Benchmark: lcutil::hash, keyed per process, in one run.
//   hash-insert/<keys>/100000: 100,000 keys inserted into an empty
//     std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to>;
//     keys built to collide in an unkeyed multiply-mix hash ("chosen-48",
//     "chosen-16", see tests/support/hash_flood_keys.h) against random keys
//     of the same size (goal: chosen within 2 times of random);
//   hash-throughput/<hash>/<length>: lcutil::hash against
//     std::hash<std::string_view> on the same view (goal: at least 0.8 times
//     the throughput at 16 B and 1 KiB);
//   header-lookup/<way>/0: finding HTTP header names as clients spell them
//     in a table of 48 names, with lcutil::hash and lcutil::equal_to
//     (C++20 heterogeneous find, no copy), against lower-casing each name
//     into a reused buffer and then std::unordered_map<std::string, int>
//     (std::hash) (goal: at least 1.5 times the lookups per second).
// bench/report runs it with repetitions and checks the goals; by hand:
//   taskset -c 2 build/bench/bench/lcutil_bench_hash --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include "hash_flood_keys.h"
#include "header_names.h"

#include <benchmark/benchmark.h>
#include <lcUtil.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kInsertCount = 100000;

void insertKeys(benchmark::State& state, const std::vector<std::string>& keys) {
    for (auto _ : state) {
        std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> map;
        for (const std::string& key : keys) {
            map.emplace(key, 0);
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(keys.size()));
}

void chosen48(benchmark::State& state) {
    static const std::vector<std::string> keys = lcutil_test::firstWordCancelsLane(kInsertCount);
    insertKeys(state, keys);
}
void random48(benchmark::State& state) {
    static const std::vector<std::string> keys = lcutil_test::randomKeys(kInsertCount, 48);
    insertKeys(state, keys);
}
void chosen16(benchmark::State& state) {
    static const std::vector<std::string> keys = lcutil_test::lastWordSolved(kInsertCount);
    insertKeys(state, keys);
}
void random16(benchmark::State& state) {
    static const std::vector<std::string> keys = lcutil_test::randomKeys(kInsertCount, 16);
    insertKeys(state, keys);
}

// `length` bytes of mixed-case text with digits and punctuation.
std::string text(std::size_t length) {
    static constexpr char kAlphabet[] = "The quick brown Fox jumps over the lazy Dog, 0123456789_-";
    std::string result(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        result[i] = kAlphabet[(i * 7U + i / 13U) % (sizeof kAlphabet - 1U)];
    }
    return result;
}

template <typename Hash>
void throughput(benchmark::State& state) {
    const std::string bytes = text(static_cast<std::size_t>(state.range(0)));
    std::string_view view = bytes;
    const Hash hash;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(hash(view));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(view.size()));
}

using lcutil_bench::kHeaderNames;

// The names as they arrive: as in the table, in lower case (HTTP/2), in
// upper case, and a few that the table does not hold.
std::vector<std::string> headerQueries() {
    std::vector<std::string> queries;
    for (const std::string_view name : kHeaderNames) {
        std::string lower(name);
        std::string upper(name);
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
            upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
        }
        queries.emplace_back(name);
        queries.push_back(lower);
        queries.push_back(upper);
    }
    for (const char* missing : {"X-Request-Id", "dnt", "Sec-Fetch-Mode", "x-custom-header-of-an-application"}) {
        queries.emplace_back(missing);
    }
    return queries;
}

void lookupFolding(benchmark::State& state) {
    std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to> table;
    for (const std::string_view name : kHeaderNames) {
        table.emplace(name, static_cast<int>(table.size()));
    }
    const std::vector<std::string> queries = headerQueries();
    for (auto _ : state) {
        int found = 0;
        for (const std::string& query : queries) {
            const std::string_view name = query;
            found += table.find(name) != table.end() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(queries.size()));
}

void lookupLowerThenStdHash(benchmark::State& state) {
    std::unordered_map<std::string, int> table;
    std::string buffer;
    const auto lowerInto = [&buffer](std::string_view name) -> const std::string& {
        buffer.assign(name);
        for (char& c : buffer) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        return buffer;
    };
    for (const std::string_view name : kHeaderNames) {
        table.emplace(lowerInto(name), static_cast<int>(table.size()));
    }
    const std::vector<std::string> queries = headerQueries();
    for (auto _ : state) {
        int found = 0;
        for (const std::string& query : queries) {
            found += table.find(lowerInto(query)) != table.end() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(queries.size()));
}

BENCHMARK(chosen48)->Name("hash-insert/chosen-48/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(random48)->Name("hash-insert/random-48/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(chosen16)->Name("hash-insert/chosen-16/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(random16)->Name("hash-insert/random-16/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(throughput<std::hash<std::string_view>>)->Name("hash-throughput/std::hash")->Arg(16)->Arg(1024);
BENCHMARK(throughput<lcutil::hash>)->Name("hash-throughput/lcutil::hash")->Arg(16)->Arg(1024);
BENCHMARK(lookupFolding)->Name("header-lookup/lcutil::hash/0");
BENCHMARK(lookupLowerThenStdHash)->Name("header-lookup/lower-then-std::hash/0");

}  // namespace

BENCHMARK_MAIN();
