// SPDX-License-Identifier: MIT
// Google Benchmark: lcUtil on the short keys programs compare, against its
// peers doing the same job in the same run. Names are
// "<workload>/<candidate>/0"; bench/report reads them and checks the goals.
//
//   header-lookup    a linear scan of 48 canonical HTTP header names for
//                    each name of a request, cased as clients send them;
//   keyword-bsearch  bsearch of SQL tokens in any case in a sorted table of
//                    upper-case keywords;
//   identifier-sort  qsort of identifiers read at start-up from the C
//                    headers on this machine (LCUTIL_BENCH_TEXT_DIR, by
//                    default /usr/include), never from strings typed here;
//   prefix-content   _VokNCompareISOLatin1(name, "content-", 8) on header
//                    names, and strncasecmp and the bounded loops alike;
//   map-lookup       std::map<std::string, int, C>::find of header names:
//                    C is lcutil::less, a strcasecmp comparator, one that
//                    lower-cases both keys into std::string, and the loops;
//   unordered-lookup std::unordered_map with lcutil::hash and
//                    lcutil::equal_to, against lower-casing the key and then
//                    std::hash.
//
// Run it pinned, e.g.
//   taskset -c 9 build/bench/bench/lcutil_bench_workloads --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line).

#include <benchmark/benchmark.h>
#include <lcUtil.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <lcUtil.hpp>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "candidates.h"
#include "header_names.h"
#include "peers/peers.h"

namespace {

using lcutil_bench::BoundedCandidate;
using lcutil_bench::BoundedFunction;
using lcutil_bench::libcStrncasecmp;
using lcutil_bench::WholeCandidate;
using lcutil_bench::WholeFunction;

// Every candidate is called through a pointer, so all pay the same call.
const WholeCandidate kWhole[] = {
    {"lcUtil", _VokCompareISOLatin1},
    {"strcasecmp", strcasecmp},
    {"fold-every-byte", lcutil_bench::foldEveryByte},
    {"raw-compare-then-fold", lcutil_bench::rawCompareThenFold},
};

const BoundedCandidate kBounded[] = {
    {"lcUtil", _VokNCompareISOLatin1},
    {"strncasecmp", libcStrncasecmp},
    {"fold-every-byte", lcutil_bench::foldEveryByteN},
    {"raw-compare-then-fold", lcutil_bench::rawCompareThenFoldN},
};

// ---------------------------------------------------------------- inputs

using lcutil_bench::kHeaderNames;

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Each word capitalised, the rest lower case ("Etag", "Te"): the spelling
// of clients that canonicalise names themselves.
std::string wordCapitalised(std::string_view text) {
    std::string result = lowered(text);
    bool start = true;
    for (char& c : result) {
        if (start) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        start = c == '-';
    }
    return result;
}

// The header names of requests as clients send them: a browser's
// HTTP/1.1 request in the canonical spelling, the same request over HTTP/2
// (all lower case), a client that capitalises each word, and a few names
// the table does not hold.
std::vector<std::string> requestHeaderNames() {
    static const char* const kRequest[] = {
        "Host",
        "User-Agent",
        "Accept",
        "Accept-Language",
        "Accept-Encoding",
        "Connection",
        "Cookie",
        "Cache-Control",
        "If-None-Match",
        "If-Modified-Since",
        "Content-Type",
        "Content-Length",
        "Authorization",
        "Origin",
        "Referer",
        "Range",
        "ETag",
        "TE",
    };
    static const char* const kUnknown[] = {"Upgrade-Insecure-Requests", "Sec-Fetch-Mode", "DNT", "X-Request-ID",
                                           "Priority"};
    std::vector<std::string> names;
    for (const char* name : kRequest) {
        names.emplace_back(name);
        names.push_back(lowered(name));
        names.push_back(wordCapitalised(name));
    }
    for (const char* name : kUnknown) {
        names.emplace_back(name);
        names.push_back(lowered(name));
    }
    return names;
}

// SQL keywords of letters only, so that every candidate orders the table
// the same way.
const char* const kKeywords[] = {
    "ABORT",      "ACTION",     "ADD",       "AFTER",         "ALL",     "ALTER",      "ANALYZE",   "AND",
    "AS",         "ASC",        "ATTACH",    "AUTOINCREMENT", "BEFORE",  "BEGIN",      "BETWEEN",   "BY",
    "CASCADE",    "CASE",       "CAST",      "CHECK",         "COLLATE", "COLUMN",     "COMMIT",    "CONFLICT",
    "CONSTRAINT", "CREATE",     "CROSS",     "DATABASE",      "DEFAULT", "DEFERRABLE", "DEFERRED",  "DELETE",
    "DESC",       "DETACH",     "DISTINCT",  "DROP",          "EACH",    "ELSE",       "END",       "ESCAPE",
    "EXCEPT",     "EXCLUSIVE",  "EXISTS",    "EXPLAIN",       "FAIL",    "FOR",        "FOREIGN",   "FROM",
    "FULL",       "GLOB",       "GROUP",     "HAVING",        "IF",      "IGNORE",     "IMMEDIATE", "IN",
    "INDEX",      "INDEXED",    "INITIALLY", "INNER",         "INSERT",  "INSTEAD",    "INTERSECT", "INTO",
    "IS",         "ISNULL",     "JOIN",      "KEY",           "LEFT",    "LIKE",       "LIMIT",     "MATCH",
    "NATURAL",    "NO",         "NOT",       "NOTNULL",       "NULL",    "OF",         "OFFSET",    "ON",
    "OR",         "ORDER",      "OUTER",     "PLAN",          "PRAGMA",  "PRIMARY",    "QUERY",     "RAISE",
    "RECURSIVE",  "REFERENCES", "REGEXP",    "REINDEX",       "RELEASE", "RENAME",     "REPLACE",   "RESTRICT",
    "RIGHT",      "ROLLBACK",   "ROW",       "SAVEPOINT",     "SELECT",  "SET",        "TABLE",     "TEMP",
    "TEMPORARY",  "THEN",       "TO",        "TRANSACTION",   "TRIGGER", "UNION",      "UNIQUE",    "UPDATE",
    "USING",      "VACUUM",     "VALUES",    "VIEW",          "VIRTUAL", "WHEN",       "WHERE",     "WITH",
    "WITHOUT",
};

// The words of a few statements as a tokenizer hands them over: keywords
// in every case people write them, and the names in between.
std::vector<std::string> sqlTokens() {
    static const char* const kStatements[] = {
        "select id, name, email from users where age > 30 and active = 1 order by name limit 20",
        "SELECT COUNT(*) FROM orders WHERE status IN ('open', 'held') GROUP BY customer HAVING COUNT(*) > 2",
        "Insert Into events (kind, payload) Values (?, ?)",
        "create table if not exists items (id integer primary key autoincrement, title text not null)",
        "UPDATE accounts SET balance = balance - 10 WHERE id = 7",
        "delete from sessions where expires < now",
        "Select a.x, b.y From a Left Outer Join b On a.k = b.k Where b.y Is Not Null",
        "BEGIN TRANSACTION; COMMIT",
    };
    std::vector<std::string> tokens;
    for (const char* statement : kStatements) {
        std::string word;
        for (const char* at = statement;; ++at) {
            if (std::isalpha(static_cast<unsigned char>(*at)) != 0) {
                word += *at;
            } else {
                if (!word.empty()) {
                    tokens.push_back(word);
                }
                word.clear();
                if (*at == '\0') {
                    break;
                }
            }
        }
    }
    return tokens;
}

constexpr std::size_t kIdentifiers = 100000;

// Appends the identifiers ([A-Za-z_][A-Za-z0-9_]*) of `text` to
// `identifiers` until it holds kIdentifiers; numbers are skipped whole.
void appendIdentifiers(const std::string& text, std::vector<std::string>& identifiers) {
    auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::size_t i = 0;
    while (i < text.size() && identifiers.size() < kIdentifiers) {
        if (!isWordByte(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && isWordByte(text[end])) {
            ++end;
        }
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            identifiers.push_back(text.substr(i, end - i));
        }
        i = end;
    }
}

// Up to kIdentifiers identifiers, read in file name order from the C
// headers under LCUTIL_BENCH_TEXT_DIR (by default /usr/include), duplicates
// kept as the text has them.
std::vector<std::string> identifiersFromHeaders() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any benchmark runs
    const char* configured = std::getenv("LCUTIL_BENCH_TEXT_DIR");
    const std::filesystem::path root = configured != nullptr ? configured : "/usr/include";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".h") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> identifiers;
    for (const auto& file : files) {
        if (identifiers.size() >= kIdentifiers) {
            break;
        }
        std::ifstream in(file, std::ios::binary);
        appendIdentifiers(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                          identifiers);
    }
    return identifiers;
}

std::vector<const char*> pointers(const std::vector<std::string>& strings) {
    std::vector<const char*> result;
    result.reserve(strings.size());
    for (const std::string& s : strings) {
        result.push_back(s.c_str());
    }
    return result;
}

// ---------------------------------------------------------- C workloads

void setItems(benchmark::State& state, std::size_t perIteration) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(perIteration));
}

void headerLookup(benchmark::State& state, WholeFunction function) {
    const std::vector<std::string> queries = requestHeaderNames();
    for (auto _ : state) {
        for (const std::string& query : queries) {
            std::size_t found = std::size(kHeaderNames);
            for (std::size_t i = 0; i < std::size(kHeaderNames); ++i) {
                if (function(query.c_str(), kHeaderNames[i]) == 0) {
                    found = i;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        }
    }
    setItems(state, queries.size());
}

// qsort and bsearch take a plain comparison function: it calls the
// candidate of the running benchmark through this pointer.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one benchmark runs at a time
WholeFunction gCompare = nullptr;

int compareEntries(const void* first, const void* second) {
    return gCompare(*static_cast<const char* const*>(first), *static_cast<const char* const*>(second));
}

void keywordBsearch(benchmark::State& state, WholeFunction function) {
    std::vector<const char*> table(std::begin(kKeywords), std::end(kKeywords));
    // Upper-case letters only: byte order is every candidate's order here.
    std::sort(table.begin(), table.end(),
              [](const char* first, const char* second) { return std::strcmp(first, second) < 0; });
    const std::vector<std::string> tokens = sqlTokens();
    const std::vector<const char*> keys = pointers(tokens);
    gCompare = function;
    for (auto _ : state) {
        for (const char* key : keys) {
            benchmark::DoNotOptimize(
                std::bsearch(&key, table.data(), table.size(), sizeof(const char*), compareEntries));
        }
    }
    setItems(state, keys.size());
}

const std::vector<std::string>& identifiers() {
    static const std::vector<std::string> read = identifiersFromHeaders();
    return read;
}

void identifierSort(benchmark::State& state, WholeFunction function) {
    const std::vector<const char*> unsorted = pointers(identifiers());
    if (unsorted.empty()) {
        state.SkipWithError("no identifiers found: set LCUTIL_BENCH_TEXT_DIR to a folder of C headers");
        return;
    }
    std::vector<const char*> work(unsorted.size());
    gCompare = function;
    for (auto _ : state) {
        std::copy(unsorted.begin(), unsorted.end(), work.begin());
        std::qsort(work.data(), work.size(), sizeof(const char*), compareEntries);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    setItems(state, unsorted.size());
}

void prefixContent(benchmark::State& state, BoundedFunction function) {
    std::vector<std::string> names = requestHeaderNames();
    for (const char* name : kHeaderNames) {
        names.push_back(lowered(name));
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(function(name.c_str(), "content-", 8) == 0);
        }
    }
    setItems(state, names.size());
}

// ----------------------------------------------------- C++ map workloads

struct LowerCasingLess {
    bool operator()(const std::string& first, const std::string& second) const {
        return lowered(first) < lowered(second);
    }
};

struct StrcasecmpLess {
    bool operator()(const std::string& first, const std::string& second) const {
        return strcasecmp(first.c_str(), second.c_str()) < 0;
    }
};

template <std::int32_t (*kFunction)(const char*, const char*)>
struct LoopLess {
    bool operator()(const std::string& first, const std::string& second) const {
        return kFunction(first.c_str(), second.c_str()) < 0;
    }
};

// Table::find of the request names in a Table of the 48 canonical names,
// for std::map with each comparator and std::unordered_map with lcutil's
// hash and equality.
template <typename Table>
void tableLookup(benchmark::State& state) {
    Table table;
    for (const char* name : kHeaderNames) {
        table.emplace(name, static_cast<int>(table.size()));
    }
    const std::vector<std::string> queries = requestHeaderNames();
    for (auto _ : state) {
        for (const std::string& query : queries) {
            benchmark::DoNotOptimize(table.find(query));
        }
    }
    setItems(state, queries.size());
}

template <typename Less>
using HeaderMap = std::map<std::string, int, Less>;

void unorderedLowerCasing(benchmark::State& state) {
    std::unordered_map<std::string, int> table;
    for (const char* name : kHeaderNames) {
        table.emplace(lowered(name), static_cast<int>(table.size()));
    }
    const std::vector<std::string> queries = requestHeaderNames();
    for (auto _ : state) {
        for (const std::string& query : queries) {
            benchmark::DoNotOptimize(table.find(lowered(query)));
        }
    }
    setItems(state, queries.size());
}

void registerAll() {
    for (const WholeCandidate& candidate : kWhole) {
        const std::string suffix = std::string("/") + candidate.name + "/0";
        benchmark::RegisterBenchmark(("header-lookup" + suffix).c_str(), headerLookup, candidate.function);
        benchmark::RegisterBenchmark(("keyword-bsearch" + suffix).c_str(), keywordBsearch, candidate.function);
        benchmark::RegisterBenchmark(("identifier-sort" + suffix).c_str(), identifierSort, candidate.function)
            ->Unit(benchmark::kMillisecond);
    }
    for (const BoundedCandidate& candidate : kBounded) {
        benchmark::RegisterBenchmark((std::string("prefix-content/") + candidate.name + "/0").c_str(), prefixContent,
                                     candidate.function);
    }
    benchmark::RegisterBenchmark("map-lookup/lcUtil/0", tableLookup<HeaderMap<lcutil::less>>);
    benchmark::RegisterBenchmark("map-lookup/strcasecmp/0", tableLookup<HeaderMap<StrcasecmpLess>>);
    benchmark::RegisterBenchmark("map-lookup/lower-casing/0", tableLookup<HeaderMap<LowerCasingLess>>);
    benchmark::RegisterBenchmark("map-lookup/fold-every-byte/0",
                                 tableLookup<HeaderMap<LoopLess<lcutil_bench::foldEveryByte>>>);
    benchmark::RegisterBenchmark("map-lookup/raw-compare-then-fold/0",
                                 tableLookup<HeaderMap<LoopLess<lcutil_bench::rawCompareThenFold>>>);
    benchmark::RegisterBenchmark("unordered-lookup/lcUtil/0",
                                 tableLookup<std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to>>);
    benchmark::RegisterBenchmark("unordered-lookup/lower-casing/0", unorderedLowerCasing);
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
