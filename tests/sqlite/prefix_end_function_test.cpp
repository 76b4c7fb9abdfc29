// SPDX-License-Identifier: MIT
// The SQL function lcutil_prefix_end inside the real SQLite library: its
// values, and x >= p AND x < lcutil_prefix_end(p) going through an index
// COLLATE LCUTIL (EXPLAIN QUERY PLAN) and finding exactly the rows that
// start with p, as a scan and lcutil::starts_with find them.

#include <lcUtil.hpp>

#include "connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using lcutil_test::Connection;
using lcutil_test::Setup;

// A prefix as an SQL literal: X'..' cast to TEXT keeps every byte.
std::string literal(const std::string& bytes) {
    static const char* const digits = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4U];
        hex += digits[byte & 15U];
    }
    return "CAST(X'" + hex + "' AS TEXT)";
}

std::vector<std::string> sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// The prefixes searched for: empty, letters in either case, the bytes
// next to the letters, 0xFF alone and at the end, UTF-8.
std::vector<std::string> prefixes() {
    return {"",  "a", "A", "ab",   "a`",       "A`",    "a@",    "az",     "AZ",   "Z",
            "_", "`", "{", "\xff", "\xff\xff", "a\xff", "z\xff", "readme", "src/", "caf\xc3\xa9"};
}

// "x >= p AND x < lcutil_prefix_end(p)" with `left` for x.
std::string prefixRange(const std::string& left, const std::string& prefix) {
    const std::string p = literal(prefix);
    std::string where = " WHERE ";
    where += left;
    where += " >= ";
    where += p;
    where += " AND ";
    where += left;
    where += " < lcutil_prefix_end(";
    where += p;
    where += ")";
    return where;
}

class PrefixEndFunction : public testing::TestWithParam<Setup> {
protected:
    [[nodiscard]] const Connection& db() const { return db_; }

    // Fills `table` with the lines of the shipped data file and values next
    // to the edges of the bounds: '`' before '{', 0xFF, prefixes.
    void fill(const std::string& table) {
        std::ifstream file(LCUTIL_TEST_DATA_DIR "/collation_lines.txt", std::ios::binary);
        ASSERT_TRUE(file.good());
        values_.clear();
        for (std::string line; std::getline(file, line);) {
            values_.push_back(line);
        }
        for (const char* extra :
             {"",     "a",        "A",         "a`",    "A`b",       "a{", "aa", "AZ", "a@", "a[", "b",
              "\xff", "\xff\xff", "\377\377a", "a\xff", "a\xff\xff", "B",  "_",  "`",  "{",  "z",  "Z\xff"}) {
            values_.emplace_back(extra);
        }
        sqlite3_stmt* insert = db().prepare("INSERT INTO " + table + " VALUES (?)");
        for (const std::string& value : values_) {
            sqlite3_bind_text(insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    // The values that start with `prefix` under lcUtil's folding, sorted.
    [[nodiscard]] std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        std::copy_if(values_.begin(), values_.end(), std::back_inserter(found),
                     [&](const std::string& value) { return lcutil::starts_with(value, prefix); });
        std::sort(found.begin(), found.end());
        return found;
    }

    // For each prefix, the range with `left` for the column goes through the
    // index t_x and finds what a scan and lcutil::starts_with find.
    void expectIndexedPrefixSearches(const std::string& left) const {
        for (const std::string& prefix : prefixes()) {
            const std::string where = prefixRange(left, prefix);
            EXPECT_EQ(db().column("EXPLAIN QUERY PLAN SELECT x FROM t" + where, 3),
                      std::vector<std::string>{"SEARCH t USING COVERING INDEX t_x (x>? AND x<?)"})
                << prefix;
            const std::vector<std::string> found = sorted(db().column("SELECT x FROM t" + where));
            EXPECT_EQ(found, sorted(db().column("SELECT x FROM t NOT INDEXED" + where))) << prefix;
            EXPECT_EQ(found, startingWith(prefix)) << prefix;
        }
    }

private:
    Connection db_{GetParam()};
    std::vector<std::string> values_;
};

TEST_P(PrefixEndFunction, Values) {
    struct Case {
        const char* expression;
        std::string value;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"'abc'", "ABD", "text"},     {"'ABC'", "ABD", "text"}, {"'a`'", "A{", "text"},   {"'a@'", "AA", "text"},
        {"'az'", "A[", "text"},       {"'a_'", "A`", "text"},   {"X'61FF'", "B", "text"}, {"X'61FFFF'", "B", "text"},
        {"X'FF61'", "\377B", "text"}, {"''", "", "blob"},       {"X'FF'", "", "blob"},    {"X'FFFF'", "", "blob"},
        {"12", "13", "text"},         {"NULL", "", "null"},
    };
    for (const Case& c : cases) {
        const std::string sql = std::string("SELECT lcutil_prefix_end(") + c.expression +
                                "), typeof(lcutil_prefix_end(" + c.expression + "))";
        EXPECT_EQ(db().column(sql, 0), std::vector<std::string>{c.value}) << c.expression;
        EXPECT_EQ(db().column(sql, 1), std::vector<std::string>{c.type}) << c.expression;
    }
}

// A column declared COLLATE LCUTIL: the bare comparisons use its collation.
TEST_P(PrefixEndFunction, ColumnCollationFindsThePrefixThroughTheIndex) {
    ASSERT_EQ(db().run("CREATE TABLE t(x TEXT COLLATE LCUTIL); CREATE INDEX t_x ON t(x)"), "");
    fill("t");
    expectIndexedPrefixSearches("x");
}

// Only the index has the collation: both comparisons name it. Without it the
// comparisons are BINARY and cannot use the index.
TEST_P(PrefixEndFunction, IndexCollationNeedsItOnBothComparisons) {
    ASSERT_EQ(db().run("CREATE TABLE t(x TEXT); CREATE INDEX t_x ON t(x COLLATE LCUTIL)"), "");
    fill("t");
    expectIndexedPrefixSearches("x COLLATE LCUTIL");
    EXPECT_EQ(db().column("EXPLAIN QUERY PLAN SELECT x FROM t WHERE x >= 'ab' AND x < lcutil_prefix_end('ab')", 3),
              std::vector<std::string>{"SCAN t"});
}

INSTANTIATE_TEST_SUITE_P(, PrefixEndFunction, testing::Values(Setup::Linked, Setup::Loaded), lcutil_test::printSetup);

}  // namespace
