// SPDX-License-Identifier: MIT
// The collation LCUTIL inside the real SQLite library: ORDER BY, an index
// through many changes, UNIQUE, values that lie next to each other in a
// record, and values that end right before an unreadable page. Each test
// runs on a connection that links the part in and on one that loads the
// extension.

#include "../support/guarded_memory.h"
#include "connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using lcutil_test::Connection;
using lcutil_test::Setup;

class Collation : public testing::TestWithParam<Setup> {
protected:
    [[nodiscard]] const Connection& db() const { return db_; }

    // Inserts each value as TEXT of exactly its bytes.
    void insert(const std::string& sql, const std::vector<std::string>& values) const {
        sqlite3_stmt* statement = db().prepare(sql);
        for (const std::string& value : values) {
            sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db().get());
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }

private:
    Connection db_{GetParam()};
};

// Strictly increasing in lcUtil's order: letters fold up, so "[\]^_`" follow
// Z; a zero byte is the smallest byte; a prefix comes first; 0x80-0xFF by
// value, without folding.
std::vector<std::string> ascending() {
    return {
        ""s,   "\0"s,  "\0\0"s, "\0A"s, "\x01"s, " "s,    "0"s,    "@"s,     "a"s,    "A\0"s,  "a\0b"s,
        "ab"s, "aBc"s, "abz"s,  "AB["s, "ab_"s,  "Z"s,    "z["s,   "["s,     "\\"s,   "]"s,    "^"s,
        "_"s,  "`"s,   "{"s,    "~"s,   "\x7F"s, "\x80"s, "\xC9"s, "\xC9t"s, "\xE9"s, "\xFF"s, "\xFF\xFF"s,
    };
}

TEST_P(Collation, OrdersByLcUtilsOrder) {
    ASSERT_EQ(db().run("CREATE TABLE t(x TEXT)"), "");
    const std::vector<std::string> expected = ascending();
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 11, shuffled.end());
    insert("INSERT INTO t VALUES (?1)", shuffled);
    EXPECT_EQ(db().column("SELECT x FROM t ORDER BY x COLLATE LCUTIL"), expected);
    EXPECT_EQ(db().column("SELECT x FROM t ORDER BY x COLLATE LCUTIL DESC"),
              std::vector<std::string>(expected.rbegin(), expected.rend()));
}

// In a record each value is followed by the next column's bytes. A
// collation that reads past the length it is given sees "abzz" and "abcx"
// and puts 'abc' first.
TEST_P(Collation, ReadsOnlyTheLengthItIsGiven) {
    ASSERT_EQ(db().run("CREATE TABLE t(a TEXT, b TEXT);"
                       "INSERT INTO t VALUES ('abc', 'x'), ('ab', 'zz');"),
              "");
    EXPECT_EQ(db().column("SELECT a, b FROM t ORDER BY a COLLATE LCUTIL"), (std::vector<std::string>{"ab", "abc"}));
    ASSERT_EQ(db().run("CREATE INDEX t_ab ON t(a COLLATE LCUTIL, b)"), "");
    EXPECT_EQ(db().column("SELECT a FROM t INDEXED BY t_ab ORDER BY a COLLATE LCUTIL"),
              (std::vector<std::string>{"ab", "abc"}));
    EXPECT_EQ(db().column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// Values from a small alphabet of letters in both cases, their neighbours,
// Latin-1 case pairs and the zero byte, so that many are equal, equal but
// for case, or prefixes of each other.
std::vector<std::string> generatedValues(std::uint32_t seed, int count) {
    static constexpr std::string_view kAlphabet{"aAbBzZ_[\\]^`\xE9\xC9\0", 15};
    std::vector<std::string> values;
    std::uint32_t state = seed;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525U + 1013904223U;
        return (state >> 16U) % bound;
    };
    for (int i = 0; i < count; ++i) {
        std::string value(next(9), ' ');
        for (char& c : value) {
            c = kAlphabet[next(static_cast<std::uint32_t>(kAlphabet.size()))];
        }
        values.push_back(value);
    }
    return values;
}

TEST_P(Collation, IndexIsUsedAndStaysConsistent) {
    ASSERT_EQ(db().run("CREATE TABLE t(x TEXT); CREATE INDEX t_x ON t(x COLLATE LCUTIL)"), "");
    const std::vector<std::string> plan =
        db().column("EXPLAIN QUERY PLAN SELECT x FROM t ORDER BY x COLLATE LCUTIL", 3);
    ASSERT_EQ(plan.size(), 1U);
    EXPECT_EQ(plan[0], "SCAN t USING COVERING INDEX t_x");
    EXPECT_EQ(db().column("EXPLAIN QUERY PLAN SELECT x FROM t WHERE x = 'abc' COLLATE LCUTIL", 3),
              std::vector<std::string>{"SEARCH t USING COVERING INDEX t_x (x=?)"});

    ASSERT_EQ(db().run("BEGIN"), "");
    insert("INSERT INTO t VALUES (?1)", generatedValues(1, 4000));
    ASSERT_EQ(db().run("DELETE FROM t WHERE rowid % 3 = 0"), "");
    insert("INSERT INTO t VALUES (?1)", generatedValues(2, 4000));
    ASSERT_EQ(db().run("DELETE FROM t WHERE rowid % 7 = 1 OR x = 'ab' COLLATE LCUTIL"), "");
    insert("INSERT INTO t VALUES (?1)", generatedValues(3, 2000));
    ASSERT_EQ(db().run("COMMIT"), "");

    EXPECT_EQ(db().column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // Lookups through the index find what a scan finds.
    for (const char* probe : {"ab", "A_", "\xE9", "Z[", ""}) {
        const std::string where = " WHERE x = '"s + probe + "' COLLATE LCUTIL";
        EXPECT_EQ(db().column("SELECT count(*) FROM t INDEXED BY t_x" + where),
                  db().column("SELECT count(*) FROM t NOT INDEXED" + where))
            << probe;
    }
    // The index's order is the sorter's order, rows of equal values by rowid.
    const std::vector<std::string> byIndex =
        db().column("SELECT x FROM t INDEXED BY t_x ORDER BY x COLLATE LCUTIL, rowid");
    const std::vector<std::string> bySorter =
        db().column("SELECT x FROM t NOT INDEXED ORDER BY x COLLATE LCUTIL, rowid");
    EXPECT_GT(byIndex.size(), 5000U);
    EXPECT_EQ(db().column("SELECT count(*) FROM t NOT INDEXED"),
              std::vector<std::string>{std::to_string(byIndex.size())});
    EXPECT_EQ(byIndex, bySorter);
}

TEST_P(Collation, UniqueRejectsCaseVariantsOnly) {
    ASSERT_EQ(db().run("CREATE TABLE u(x TEXT COLLATE LCUTIL UNIQUE)"), "");
    struct Row {
        std::string value;
        bool accepted;
    };
    const Row rows[] = {
        {"Readme", true},  {"README", false},   {"readme", false},   {"Readme_", true},
        {"Readme[", true}, {"\xE9t\xE9", true}, {"\xC9t\xC9", true}, {"\xC9T\xC9", false},
        {"ab", true},      {"ab\0"s, true},     {"AB\0"s, false},    {"ab\0c"s, true},
        {"AB\0C"s, false}, {"ab\0\xE9"s, true}, {"_", true},         {"a", true},
    };
    sqlite3_stmt* statement = db().prepare("INSERT INTO u VALUES (?1)");
    for (const Row& row : rows) {
        sqlite3_bind_text(statement, 1, row.value.data(), static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(statement);
        if (row.accepted) {
            EXPECT_EQ(rc, SQLITE_DONE) << testing::PrintToString(row.value) << ": " << sqlite3_errmsg(db().get());
        } else {
            EXPECT_EQ(rc, SQLITE_CONSTRAINT) << testing::PrintToString(row.value) << " was accepted";
            EXPECT_STREQ(sqlite3_errmsg(db().get()), "UNIQUE constraint failed: u.x");
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    EXPECT_EQ(db().column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// Text bound with SQLITE_STATIC reaches the collation as the bound pointer,
// here the last bytes before an inaccessible page: a read past the length
// crashes the test.
struct EdgeCase {
    std::string first;
    std::string second;
    int sign;
};

TEST_P(Collation, ValuesEndingAtAnUnreadablePage) {
    const EdgeCase cases[] = {
        {"ab", "abc", -1}, {"abc", "ab", 1}, {"AB", "ab", 0},     {"a\0b"s, "A\0B"s, 0}, {"a\0b"s, "a\0c"s, -1},
        {"", "a", -1},     {"_", "a", 1},    {"\xE9", "\xC9", 1}, {"a", "a\0"s, -1},     {"zz_[", "ZZ_[", 0},
    };
    lcutil_test::GuardedMemory firstMemory;
    lcutil_test::GuardedMemory secondMemory;
    sqlite3_stmt* statement =
        db().prepare("SELECT (?1 > ?2 COLLATE LCUTIL) - (?1 < ?2 COLLATE LCUTIL), ?1 = ?2 COLLATE LCUTIL");
    for (const EdgeCase& c : cases) {
        const char* first = firstMemory.placeAtEnd(c.first);
        const char* second = secondMemory.placeAtEnd(c.second);
        sqlite3_bind_text(statement, 1, first, static_cast<int>(c.first.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, second, static_cast<int>(c.second.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << sqlite3_errmsg(db().get());
        EXPECT_EQ(sqlite3_column_int(statement, 0), c.sign)
            << testing::PrintToString(c.first) << " vs " << testing::PrintToString(c.second);
        EXPECT_EQ(sqlite3_column_int(statement, 1), c.sign == 0 ? 1 : 0);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

INSTANTIATE_TEST_SUITE_P(, Collation, testing::Values(Setup::Linked, Setup::Loaded), lcutil_test::printSetup);

// A connection without the part has neither name: SQLite's own errors.
TEST(WithoutTheExtension, SqliteReportsTheMissingCollationAndFunction) {
    const Connection db{Setup::Plain};
    EXPECT_EQ(db.run("SELECT 'a' < 'b' COLLATE LCUTIL"), "no such collation sequence: LCUTIL");
    EXPECT_EQ(db.run("SELECT lcutil_compare('a', 'b')"), "no such function: lcutil_compare");
}

TEST(Register, ReturnsSqlitesResultCode) {
    EXPECT_EQ(lcutil_sqlite_register(nullptr), SQLITE_MISUSE);
    const Connection db{Setup::Linked};
    EXPECT_EQ(lcutil_sqlite_register(db.get()), SQLITE_OK);  // again: replaces the same names
    EXPECT_EQ(db.run("SELECT 'a' < 'b' COLLATE LCUTIL"), "");
}

}  // namespace
