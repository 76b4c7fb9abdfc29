// SPDX-License-Identifier: MIT
// Google Benchmark: lcUtil.hpp's search against its peers, in interleaved
// rounds (interleaved_rounds.h), on this machine's own text, read at
// start-up:
//   find/<haystack>/<found|absent>: lcutil::find and lcutil::contains
//     against strcasestr (on copies that end in a zero byte), lower-casing a
//     copy then std::string_view::find, a fold-both loop, and memmem on the
//     needle as the text holds it (case-sensitive: the ceiling). Haystacks:
//     licenses (/usr/share/common-licenses), docs (plain-text files under
//     /usr/share/doc), paths (a list of the files under /usr, made now).
//     Needles are words of 3 to 32 bytes drawn from the haystack with their
//     case flipped: found ones first occur in its second half; absent ones
//     are such words with two bytes inserted, found nowhere.
//   short/header-values: header values of 20 to 80 bytes searched for
//     tokens (chunked, gzip, utf-8...), where set-up dominates.
//   starts_with/paths, ends_with/paths: lcutil::starts_with and ends_with
//     against strncasecmp over the prefix's (suffix's) length.
//   worst/a-run/<size>: find's worst case, 64 KiB of `a` searched for a
//     needle of `a`s with a `b` in its middle: every window a candidate.
//   worst/abc/32: 64 KiB of random a, b and c, and an absent needle of
//     them: a third of the windows are candidates that fail early.
// Each counter is a candidate's median nanoseconds per byte of haystack up
// to the match (find), or per call (short texts, prefixes). bench/report
// turns them into ratios. Run pinned, e.g.
//   taskset -c 2 lcutil_bench_search --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <strings.h>
#include <lcUtil.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "interleaved_rounds.h"
#include "peers/search_peers.h"
#include "search_inputs.h"

namespace {

using lcutil_bench::flipCase;
using lcutil_bench::Query;
using lcutil_bench::SearchCase;
constexpr std::size_t npos = std::string_view::npos;

// Whether every candidate gives the query the same answer; says so if not.
bool candidatesAgree(const SearchCase& c, const Query& q) {
    const std::size_t expected = lcutil::find(c.text, q.needle);
    const char* viaStrcasestr = strcasestr(c.text.c_str(), q.needle.c_str());
    const void* viaMemmem = memmem(c.text.data(), c.text.size(), q.exact.data(), q.exact.size());
    const bool agree =
        lcutil_bench::foldBothFind(c.text, q.needle) == expected &&
        lcutil_bench::lowerCopyFind(c.text, q.needle) == expected &&
        (viaStrcasestr == nullptr ? npos : static_cast<std::size_t>(viaStrcasestr - c.text.c_str())) == expected &&
        (viaMemmem == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(viaMemmem) - c.text.data())) ==
            expected &&
        lcutil::contains(c.text, q.needle) == (expected != npos);
    if (!agree) {
        std::fprintf(stderr, "%s: the candidates disagree on \"%s\"\n", c.name.c_str(), q.needle.c_str());
    }
    return agree;
}

// The passes of one search case: each runs every query once.
std::vector<lcutil_bench::Pass> searchPasses(const std::shared_ptr<const SearchCase>& c) {
    const double units = c->bytesSearched;
    return {
        {"lcutil::find",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(lcutil::find(c->text, q.needle));
             }
         },
         units},
        {"lcutil::contains",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(lcutil::contains(c->text, q.needle));
             }
         },
         units},
        {"strcasestr",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(strcasestr(c->text.c_str(), q.needle.c_str()));
             }
         },
         units},
        {"lower-copy-find",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(lcutil_bench::lowerCopyFind(c->text, q.needle));
             }
         },
         units},
        {"fold-both-loop",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(lcutil_bench::foldBothFind(c->text, q.needle));
             }
         },
         units},
        {"memmem",
         [c] {
             for (const Query& q : c->queries) {
                 benchmark::DoNotOptimize(memmem(c->text.data(), c->text.size(), q.exact.data(), q.exact.size()));
             }
         },
         units},
    };
}

// Header values of 20 to 80 bytes, as a server sees them.
const std::vector<std::string>& headerValues() {
    static const std::vector<std::string> values = {
        "text/html; charset=UTF-8",
        "application/json; charset=utf-8",
        "gzip, deflate, br, zstd",
        "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
        "max-age=31536000; includeSubDomains; preload",
        "no-cache, no-store, must-revalidate",
        "Keep-Alive, Upgrade, HTTP2-Settings",
        "multipart/form-data; boundary=----WebKitFormBoundary7MA4YWxkTrZu0gW",
        "Transfer-Encoding: gzip, Chunked",
        "sessionid=38afes7a8; HttpOnly; Secure; SameSite=Lax",
        "en-US,en;q=0.9,de;q=0.8,fr;q=0.7",
        "Basic dXNlcjpwYXNzd29yZA== realm=\"Access to staging\"",
    };
    return values;
}

std::vector<Query> headerTokens() {
    std::vector<Query> tokens;
    for (const char* token : {"chunked", "gzip", "UTF-8", "keep-alive", "no-store", "JSON", "secure", "boundary"}) {
        tokens.push_back({flipCase(token), token});
    }
    return tokens;
}

std::vector<lcutil_bench::Pass> shortPasses() {
    struct Short {
        std::vector<std::string> values = headerValues();
        std::vector<Query> tokens = headerTokens();
    };
    const auto s = std::make_shared<const Short>();
    const auto units = static_cast<double>(s->values.size() * s->tokens.size());
    const auto each = [s](auto search) {
        return [s, search] {
            for (const std::string& value : s->values) {
                for (const Query& token : s->tokens) {
                    benchmark::DoNotOptimize(search(value, token));
                }
            }
        };
    };
    return {
        {"lcutil::find", each([](const std::string& v, const Query& t) { return lcutil::find(v, t.needle); }), units},
        {"lcutil::contains", each([](const std::string& v, const Query& t) { return lcutil::contains(v, t.needle); }),
         units},
        {"strcasestr",
         each([](const std::string& v, const Query& t) { return strcasestr(v.c_str(), t.needle.c_str()); }), units},
        {"lower-copy-find",
         each([](const std::string& v, const Query& t) { return lcutil_bench::lowerCopyFind(v, t.needle); }), units},
        {"fold-both-loop",
         each([](const std::string& v, const Query& t) { return lcutil_bench::foldBothFind(v, t.needle); }), units},
        {"memmem", each([](const std::string& v, const Query& t) {
             return memmem(v.data(), v.size(), t.exact.data(), t.exact.size());
         }),
         units},
    };
}

// The first 2000 paths of the list, each tested for each affix (its case
// flipped) by `test`.
template <class Test>
std::function<void()> affixRun(const std::shared_ptr<const std::vector<std::string>>& paths,
                               const std::shared_ptr<const std::vector<std::string>>& affixes, Test test) {
    return [paths, affixes, test] {
        for (const std::string& path : *paths) {
            for (const std::string& affix : *affixes) {
                benchmark::DoNotOptimize(test(path, affix));
            }
        }
    };
}

std::vector<lcutil_bench::Pass> affixPasses(const std::string& list, bool prefix) {
    auto paths = std::make_shared<std::vector<std::string>>();
    std::istringstream lines(list);
    for (std::string line; paths->size() < 2000 && std::getline(lines, line);) {
        paths->push_back(line);
    }
    auto affixes = std::make_shared<std::vector<std::string>>();
    const auto chosen = prefix ? std::vector<std::string>{"/usr/share/", "/usr/lib/x86_64-linux-gnu/", "/usr/bin/",
                                                          "/usr/share/doc/", "/usr/include/c++/"}
                               : std::vector<std::string>{".gz", ".so", "/copyright", ".py", "changelog.Debian.gz"};
    for (const std::string& affix : chosen) {
        affixes->push_back(flipCase(affix));
    }
    const auto units = static_cast<double>(paths->size() * affixes->size());
    if (prefix) {
        return {
            {"lcutil::starts_with",
             affixRun(paths, affixes,
                      [](const std::string& p, const std::string& a) { return lcutil::starts_with(p, a); }),
             units},
            {"strncasecmp",
             affixRun(paths, affixes,
                      [](const std::string& p, const std::string& a) {
                          return strncasecmp(p.c_str(), a.c_str(), a.size()) == 0;
                      }),
             units},
        };
    }
    return {
        {"lcutil::ends_with",
         affixRun(paths, affixes, [](const std::string& p, const std::string& a) { return lcutil::ends_with(p, a); }),
         units},
        {"strncasecmp",
         affixRun(paths, affixes,
                  [](const std::string& p, const std::string& a) {
                      return a.size() <= p.size() &&
                             strncasecmp(p.c_str() + (p.size() - a.size()), a.c_str(), a.size()) == 0;
                  }),
         units},
    };
}

void registerRounds(const std::string& name, const std::vector<lcutil_bench::Pass>& passes) {
    // Google Benchmark keeps the benchmark it allocates here for the life of
    // the program; the analyzer loses sight of it in its registry.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    benchmark::RegisterBenchmark(name.c_str(), lcutil_bench::runInterleaved, passes);
}

bool registerAll() {
    const std::vector<lcutil_bench::Haystack> haystacks = lcutil_bench::haystacks();
    for (const lcutil_bench::Haystack& haystack : haystacks) {
        for (const bool found : {true, false}) {
            auto c = std::make_shared<const SearchCase>(lcutil_bench::makeCase(
                std::string(haystack.name) + (found ? "/found" : "/absent"), haystack.text, found));
            if (c->queries.empty()) {
                std::fprintf(stderr, "%s: no needles (haystack of %zu bytes)\n", c->name.c_str(), haystack.text.size());
                continue;
            }
            if (!std::all_of(c->queries.begin(), c->queries.end(),
                             [&c](const Query& q) { return candidatesAgree(*c, q); })) {
                return false;
            }
            registerRounds("find/" + c->name, searchPasses(c));
        }
    }
    const std::string& paths = haystacks.back().text;
    // The worst case of the candidate filter: every window's first and last
    // bytes match, and the needle differs in its middle.
    for (const std::size_t size : {std::size_t{8}, std::size_t{32}, std::size_t{256}}) {
        std::string needle(size, 'A');
        needle[size / 2] = 'b';
        auto worst = std::make_shared<SearchCase>();
        worst->name = "worst/a-run/" + std::to_string(size);
        worst->text = std::string(std::size_t{1} << 16U, 'a');
        std::string exact(size, 'a');
        exact[size / 2] = 'b';
        worst->queries.push_back({needle, exact});
        worst->bytesSearched = static_cast<double>(worst->text.size());
        registerRounds(worst->name, searchPasses(worst));
    }
    // Candidates at a third of the windows, failing in their first bytes:
    // random a, b and c, and a 32-byte needle of them, found nowhere.
    {
        std::mt19937 random(3U);
        auto dense = std::make_shared<SearchCase>();
        dense->name = "worst/abc/32";
        dense->text = std::string(std::size_t{1} << 16U, 'a');
        for (char& byte : dense->text) {
            byte = static_cast<char>('a' + random() % 3U);
        }
        std::string exact(32, 'a');
        for (std::size_t i = 1; i + 1 < exact.size(); ++i) {
            exact[i] = static_cast<char>('a' + random() % 3U);
        }
        exact[16] = 'z';
        dense->queries.push_back({flipCase(exact), exact});
        dense->bytesSearched = static_cast<double>(dense->text.size());
        registerRounds(dense->name, searchPasses(dense));
    }
    registerRounds("short/header-values", shortPasses());
    registerRounds("starts_with/paths", affixPasses(paths, true));
    registerRounds("ends_with/paths", affixPasses(paths, false));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Google Benchmark keeps the benchmarks it allocates for the life of the
    // program; the analyzer loses sight of them in its registry.
    if (!registerAll()) {  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
