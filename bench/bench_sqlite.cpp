// SPDX-License-Identifier: MIT
// Google Benchmark: SELECT x FROM t ORDER BY x COLLATE <collation> and
// CREATE INDEX ON t(x COLLATE <collation>) over the same generated file
// paths, with lcUtil's LCUTIL (linked in, and loaded as the extension),
// SQLite's NOCASE, and BINARY for scale; CREATE INDEX also through a
// registered collation that only calls memcmp (MEMCMP) and on lower(x).
// Names are "<statement>/<collation>/<rows>", the statement order-by or create-index,
// with "-mixed" where 30 % of the letters of the paths are case-flipped at
// random; the collation is the only difference.

#include <benchmark/benchmark.h>
#include <lcUtil_sqlite.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Real-looking paths: shared prefixes, mixed case, the neighbours of the
// letters, some Latin-1. The same rows on every run.
std::vector<std::string> makePaths(std::size_t count) {
    // next(std::size(...)) draws an index from each of these tables, so adding, removing or moving
    // an entry changes the generated rows, and timings from before and after no longer compare.
    static const char* const kRoots[] = {"/home/anna",      "/home/Bob_Smith",  "/usr/share/doc", "/srv/www/Site_A",
                                         "/var/lib/Docker", "/mnt/Data/Photos", "/opt/App"};
    // A hex escape runs on to the first character that is not a hex digit: "M\xFCnchen" works
    // because n is none, but a following letter from a to f would need the literal split in two.
    static const char* const kDirs[] = {"src",         "Src",      "include",      "build_x86", "_build",
                                        "[tmp]",       "Docs",     "node_modules", "lib",       "Test",
                                        "photos_2019", "Caf\xE9",  "M\xFCnchen",   "backup~",   "Music",
                                        "projects",    "Projects", "^old",         "zz",        "config"};
    static const char* const kStems[] = {"readme",   "README", "Main", "index",   "notes_",       "notes[1]",
                                         "Makefile", "IMG_",   "img_", "report-", "R\xE9sum\xE9", "data"};
    static const char* const kExts[] = {".txt", ".TXT", ".c", ".cpp", ".h", ".jpg", ".JPG", ".md", "", ".tar.gz"};
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^64, give the same sequence on
    // every platform.
    std::uint64_t state = 0x9E3779B97F4A7C15U;
    auto next = [&state](std::size_t bound) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        // The low bits of such a generator repeat with short periods, so the shift drops 33 of
        // them. 31 bits remain, far more than the largest bound used, 100000. A bound must not be
        // 0.
        return static_cast<std::size_t>((state >> 33U) % bound);
    };
    std::vector<std::string> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = kRoots[next(std::size(kRoots))];
        // The depth is drawn once, in the initialiser: 0 to 3 plus 1 gives one to four
        // directories.
        for (std::size_t depth = next(4) + 1; depth > 0; --depth) {
            path += '/';
            path += kDirs[next(std::size(kDirs))];
        }
        path += '/';
        path += kStems[next(std::size(kStems))];
        path += std::to_string(next(100000));
        path += kExts[next(std::size(kExts))];
        paths.push_back(std::move(path));
    }
    return paths;
}

// The same paths with about 30 % of their letters in the other case.
std::vector<std::string> flipSomeLetters(std::vector<std::string> paths) {
    std::uint64_t state = 0xD1B54A32D192ED03U;
    for (std::string& path : paths) {
        for (char& c : path) {
            // The state advances for every byte, letter or not, so whether a byte is flipped
            // depends only on its position in the whole input.
            state = state * 6364136223846793005U + 1442695040888963407U;
            // Explicit ASCII ranges, independent of the locale, leave Latin-1 bytes such as 0xE9
            // as they are.
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (letter && (state >> 33U) % 10U < 3U) {
                // ASCII cases differ in this one bit: 'a' is 0x61 and 'A' is 0x41.
                c = static_cast<char>(c ^ 0x20);
            }
        }
    }
    return paths;
}

// SQLITE_DONE passes because a finished sqlite3_step returns it. Without a connection to ask, the
// message comes from the code alone.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        throw std::runtime_error(std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

// sqlite3_close refuses to close a connection that still has unfinalized statements, so finalize
// each one before its Database goes away.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// A collation that only calls memcmp, registered as any collation is: the
// ceiling for a registered collation, since SQLite's cost per call is in it.
int memcmpCollation(void* /*unused*/, int firstSize, const void* first, int secondSize, const void* second) {
    const int common = firstSize < secondSize ? firstSize : secondSize;
    const int order = std::memcmp(first, second, static_cast<std::size_t>(common));
    return order != 0 ? order : firstSize - secondSize;
}

// An in-memory table t(x) of `rows` paths, sorted in memory on one thread,
// on a connection with LCUTIL linked in or loaded.
Database openDatabase(std::size_t rows, bool loaded, bool mixed) {
    sqlite3* raw = nullptr;
    check(sqlite3_open(":memory:", &raw), raw, "open");
    Database db(raw);
    if (loaded) {
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        check(sqlite3_load_extension(raw, LCUTIL_SQLITE_EXTENSION, nullptr, nullptr), raw, "load_extension");
    } else {
        check(lcutil_sqlite_register(raw), raw, "lcutil_sqlite_register");
    }
    check(sqlite3_create_collation(raw, "MEMCMP", SQLITE_UTF8, nullptr, memcmpCollation), raw, "MEMCMP");
    check(sqlite3_exec(raw,
                       "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -1000000; PRAGMA threads = 0;"
                       "CREATE TABLE t(x TEXT); BEGIN",
                       nullptr, nullptr, nullptr),
          raw, "setup");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(raw, "INSERT INTO t VALUES (?1)", -1, &insert, nullptr), raw, "prepare insert");
    for (const std::string& path : mixed ? flipSomeLetters(makePaths(rows)) : makePaths(rows)) {
        sqlite3_bind_text(insert, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), raw, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw, "commit");
    return db;
}

// Fills each table once and keeps it until exit, since Google Benchmark may call a benchmark
// function several times while it settles the iteration count. Both statements and all collations
// with the same key share one connection, so a benchmark must leave the table as it found it. If
// openDatabase throws, the slot stays empty and the next call tries again.
sqlite3* database(std::size_t rows, bool loaded, bool mixed) {
    static std::map<std::tuple<std::size_t, bool, bool>, Database> cache;
    Database& db = cache[{rows, loaded, mixed}];
    if (!db) {
        db = openDatabase(rows, loaded, mixed);
    }
    return db.get();
}

void orderBy(benchmark::State& state, const char* collation, bool loaded, bool mixed) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    sqlite3* db = database(rows, loaded, mixed);
    // A collation name cannot be a bound parameter, so it is joined into the text.
    const std::string sql = std::string("SELECT x FROM t ORDER BY x COLLATE ") + collation;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db, "prepare");
        std::size_t seen = 0;
        // An error ends this loop just as SQLITE_DONE does; the row count below tells them apart.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++seen;
        }
        sqlite3_finalize(statement);
        if (seen != rows) {
            state.SkipWithError("not every row came back");
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rows));
}

void createIndex(benchmark::State& state, const char* collation, bool loaded, bool mixed) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    sqlite3* db = database(rows, loaded, mixed);
    // "lower": an index on lower(x) in SQLite's own BINARY order.
    const std::string create = std::string(collation) == "lower"
                                   ? std::string("CREATE INDEX i ON t(lower(x))")
                                   : std::string("CREATE INDEX i ON t(x COLLATE ") + collation + ")";
    for (auto _ : state) {
        check(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), db, "create index");
        state.PauseTiming();
        check(sqlite3_exec(db, "DROP INDEX i", nullptr, nullptr, nullptr), db, "drop index");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rows));
}

}  // namespace

int main(int argc, char** argv) {
    struct Candidate {
        const char* name;
        const char* collation;
        bool loaded;
    };
    const Candidate candidates[] = {
        {"LCUTIL", "LCUTIL", false},
        {"LCUTIL-loaded", "LCUTIL", true},
        {"NOCASE", "NOCASE", false},
        {"BINARY", "BINARY", false},
    };
    for (const bool mixed : {false, true}) {
        const std::string input = mixed ? "-mixed/" : "/";
        // CREATE INDEX only: against a registered memcmp collation and an
        // index on lower(x).
        for (const char* peer : {"MEMCMP", "lower"}) {
            benchmark::RegisterBenchmark(("create-index" + input + peer).c_str(), createIndex, peer, false, mixed)
                ->Arg(1000)
                ->Arg(1000000)
                ->Unit(benchmark::kMillisecond);
        }
        for (const Candidate& c : candidates) {
            benchmark::RegisterBenchmark(("order-by" + input + c.name).c_str(), orderBy, c.collation, c.loaded, mixed)
                ->Arg(1000)
                ->Arg(1000000)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("create-index" + input + c.name).c_str(), createIndex, c.collation, c.loaded,
                                         mixed)
                ->Arg(1000)
                ->Arg(1000000)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
