// SPDX-License-Identifier: MIT
// Calls one entry point repeatedly on one generated pair, for counting the
// instructions it executes under callgrind (see bench/report).
//
//   lcutil_instructions whole|bounded same-case|case-every-letter LENGTH CALLS [COUNT]
//
// The bounded form gets COUNT, by default 0xFFFFFFFF.

#include <benchmark/benchmark.h>
#include <lcUtil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inputs.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s whole|bounded same-case|case-every-letter LENGTH CALLS [COUNT]\n", argv[0]);
        return 2;
    }
    const bool bounded = std::strcmp(argv[1], "bounded") == 0;
    const bool everyLetter = std::strcmp(argv[2], "case-every-letter") == 0;
    const auto length = static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10));
    const long calls = std::strtol(argv[4], nullptr, 10);
    const auto count = argc == 6 ? static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)) : UINT32_MAX;
    const auto [first, second] = lcutil_bench::makePair(
        everyLetter ? lcutil_bench::Pattern::CaseEveryLetter : lcutil_bench::Pattern::SameCase, length);
    const char* a = first.c_str();
    const char* b = second.c_str();
    std::int64_t sum = 0;
    for (long i = 0; i < calls; ++i) {
        benchmark::DoNotOptimize(a);
        sum += bounded ? _VokNCompareISOLatin1(a, b, count) : _VokCompareISOLatin1(a, b);
    }
    return sum == 0 ? 0 : 1;
}
