// SPDX-License-Identifier: MIT
// Google Benchmark: lcUtil on the short keys programs compare, against its
// peers doing the same job in the same run. Names are
// "<workload>/<candidate>/0", and "<workload>/interleaved/0" runs every
// candidate in interleaved rounds (interleaved_rounds.h), with each one's
// median ns per iteration as a counter: bench/report checks the goals on
// those.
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
#include <functional>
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
#include "interleaved_rounds.h"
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
//
// Each workload is one function that does one iteration of it with a
// given candidate, on inputs built once; its own benchmark per candidate
// and the interleaved rounds both call it.

void setItems(benchmark::State& state, std::size_t perIteration) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(perIteration));
}

const std::vector<std::string>& headerQueries() {
    static const std::vector<std::string> queries = requestHeaderNames();
    return queries;
}

void lookUpHeaders(WholeFunction function) {
    for (const std::string& query : headerQueries()) {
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

// qsort and bsearch take a plain comparison function: it calls the
// candidate of the running workload through this pointer.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one workload runs at a time
WholeFunction gCompare = nullptr;

int compareEntries(const void* first, const void* second) {
    return gCompare(*static_cast<const char* const*>(first), *static_cast<const char* const*>(second));
}

const std::vector<const char*>& keywordTable() {
    static const std::vector<const char*> table = [] {
        std::vector<const char*> sorted(std::begin(kKeywords), std::end(kKeywords));
        // Upper-case letters only: byte order is every candidate's order here.
        std::sort(sorted.begin(), sorted.end(),
                  [](const char* first, const char* second) { return std::strcmp(first, second) < 0; });
        return sorted;
    }();
    return table;
}

const std::vector<const char*>& keywordKeys() {
    static const std::vector<std::string> tokens = sqlTokens();
    static const std::vector<const char*> keys = pointers(tokens);
    return keys;
}

void searchKeywords(WholeFunction function) {
    const std::vector<const char*>& table = keywordTable();
    gCompare = function;
    for (const char* key : keywordKeys()) {
        benchmark::DoNotOptimize(std::bsearch(&key, table.data(), table.size(), sizeof(const char*), compareEntries));
    }
}

const std::vector<const char*>& unsortedIdentifiers() {
    static const std::vector<std::string> read = identifiersFromHeaders();
    static const std::vector<const char*> unsorted = pointers(read);
    return unsorted;
}

void sortIdentifiers(WholeFunction function) {
    static std::vector<const char*> work;
    const std::vector<const char*>& unsorted = unsortedIdentifiers();
    work.assign(unsorted.begin(), unsorted.end());
    gCompare = function;
    std::qsort(work.data(), work.size(), sizeof(const char*), compareEntries);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
}

const std::vector<std::string>& prefixNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = requestHeaderNames();
        for (const char* name : kHeaderNames) {
            all.push_back(lowered(name));
        }
        return all;
    }();
    return names;
}

void testPrefixes(BoundedFunction function) {
    for (const std::string& name : prefixNames()) {
        benchmark::DoNotOptimize(function(name.c_str(), "content-", 8) == 0);
    }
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

template <typename Less>
using HeaderMap = std::map<std::string, int, Less>;

using LcutilUnorderedMap = std::unordered_map<std::string, int, lcutil::hash, lcutil::equal_to>;

// The unordered map that lower-cases its keys before std::hash sees them.
class LowerCasedKeys {
public:
    void emplace(const char* name, int value) { table_.emplace(lowered(name), value); }
    [[nodiscard]] std::size_t size() const { return table_.size(); }
    [[nodiscard]] auto find(const std::string& key) const { return table_.find(lowered(key)); }

private:
    std::unordered_map<std::string, int> table_;
};

// A Table of the 48 canonical names, built once: std::map with each
// comparator, std::unordered_map with lcutil's hash and equality, or
// LowerCasedKeys.
template <typename Table>
const Table& headerTable() {
    static const Table table = [] {
        Table built;
        for (const char* name : kHeaderNames) {
            built.emplace(name, static_cast<int>(built.size()));
        }
        return built;
    }();
    return table;
}

// Table::find of each request name.
template <typename Table>
void findHeaders() {
    const auto& table = headerTable<Table>();
    for (const std::string& query : headerQueries()) {
        benchmark::DoNotOptimize(table.find(query));
    }
}

// ------------------------------------------------------------ registering

struct Workload {
    const char* name;
    std::size_t (*items)();
    std::vector<lcutil_bench::Pass> passes;  // lcUtil first
};

std::vector<Workload> workloads() {
    using lcutil_bench::Pass;
    std::vector<Workload> all = {
        {"header-lookup", [] { return headerQueries().size(); }, {}},
        {"keyword-bsearch", [] { return keywordKeys().size(); }, {}},
        {"identifier-sort", [] { return unsortedIdentifiers().size(); }, {}},
        {"prefix-content", [] { return prefixNames().size(); }, {}},
        {"map-lookup", [] { return headerQueries().size(); }, {}},
        {"unordered-lookup", [] { return headerQueries().size(); }, {}},
    };
    for (const WholeCandidate& candidate : kWhole) {
        const WholeFunction function = candidate.function;
        all[0].passes.push_back({candidate.name, [function] { lookUpHeaders(function); }});
        all[1].passes.push_back({candidate.name, [function] { searchKeywords(function); }});
        all[2].passes.push_back({candidate.name, [function] { sortIdentifiers(function); }});
    }
    for (const BoundedCandidate& candidate : kBounded) {
        const BoundedFunction function = candidate.function;
        all[3].passes.push_back({candidate.name, [function] { testPrefixes(function); }});
    }
    all[4].passes = {
        {"lcUtil", findHeaders<HeaderMap<lcutil::less>>},
        {"strcasecmp", findHeaders<HeaderMap<StrcasecmpLess>>},
        {"lower-casing", findHeaders<HeaderMap<LowerCasingLess>>},
        {"fold-every-byte", findHeaders<HeaderMap<LoopLess<lcutil_bench::foldEveryByte>>>},
        {"raw-compare-then-fold", findHeaders<HeaderMap<LoopLess<lcutil_bench::rawCompareThenFold>>>},
    };
    all[5].passes = {
        {"lcUtil", findHeaders<LcutilUnorderedMap>},
        {"lower-casing", findHeaders<LowerCasedKeys>},
    };
    return all;
}

// Only the identifiers come from outside, and may be missing.
constexpr const char* kNoInput = "no identifiers found: set LCUTIL_BENCH_TEXT_DIR to a folder of C headers";

// One candidate's own benchmark of a workload.
void runPass(benchmark::State& state, const std::function<void()>& run, std::size_t (*items)()) {
    if (items() == 0) {
        state.SkipWithError(kNoInput);
        return;
    }
    for (auto _ : state) {
        run();
    }
    setItems(state, items());
}

// Every candidate of a workload, in interleaved rounds.
void runRounds(benchmark::State& state, const std::vector<lcutil_bench::Pass>& passes, std::size_t (*items)()) {
    if (items() == 0) {
        state.SkipWithError(kNoInput);
        return;
    }
    lcutil_bench::runInterleaved(state, passes);
}

void registerAll() {
    for (const Workload& workload : workloads()) {
        std::vector<benchmark::internal::Benchmark*> registered;
        for (const lcutil_bench::Pass& pass : workload.passes) {
            registered.push_back(benchmark::RegisterBenchmark(
                (std::string(workload.name) + "/" + pass.name + "/0").c_str(), runPass, pass.run, workload.items));
        }
        registered.push_back(benchmark::RegisterBenchmark((std::string(workload.name) + "/interleaved/0").c_str(),
                                                          runRounds, workload.passes, workload.items));
        if (std::string(workload.name) == "identifier-sort") {
            for (auto* benchmark : registered) {
                benchmark->Unit(benchmark::kMillisecond);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Google Benchmark keeps the benchmarks it allocates for the life of the
    // program; the analyzer loses sight of them in its registry.
    registerAll();  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
