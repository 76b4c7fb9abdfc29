// SPDX-License-Identifier: MIT
// Runs one search over one haystack's needles (search_inputs.h), for
// counting the instructions it executes under callgrind (see bench/report):
//
//   lcutil_search_instructions find|fold-both licenses|docs|paths found|absent
//
// It prints the bytes searched (up to each match, or the whole haystack);
// callgrind's count of runQueries over that is instructions per byte. Built
// twice: as the platform's vector code and with LCUTIL_SEARCH_PORTABLE.

#include <lcUtil.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "peers/search_peers.h"
#include "search_inputs.h"

namespace {

using Search = std::size_t (*)(std::string_view, std::string_view);

std::size_t lcutilFind(std::string_view text, std::string_view needle) {
    return lcutil::find(text, needle);
}

// What callgrind counts: every query of the case, once.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
std::size_t
runQueries(const lcutil_bench::SearchCase& searchCase, Search search) {
    std::size_t sum = 0;
    for (const lcutil_bench::Query& query : searchCase.queries) {
        sum += search(searchCase.text, query.needle);
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s find|fold-both licenses|docs|paths found|absent\n", argv[0]);
        return 2;
    }
    const Search search = std::strcmp(argv[1], "fold-both") == 0 ? lcutil_bench::foldBothFind : lcutilFind;
    for (const lcutil_bench::Haystack& haystack : lcutil_bench::haystacks()) {
        if (std::strcmp(haystack.name, argv[2]) == 0) {
            const auto searchCase =
                lcutil_bench::makeCase(haystack.name, haystack.text, std::strcmp(argv[3], "found") == 0);
            const std::size_t sum = runQueries(searchCase, search);
            std::printf("%.0f %zu\n", searchCase.bytesSearched, sum);
            return 0;
        }
    }
    std::fprintf(stderr, "%s: no such haystack\n", argv[2]);
    return 2;
}
