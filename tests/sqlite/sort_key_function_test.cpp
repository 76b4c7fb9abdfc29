// SPDX-License-Identifier: MIT
// The SQL function lcutil_sort_key inside the real SQLite library: its
// values and types, and ORDER BY lcutil_sort_key(x) giving the order of
// COLLATE LCUTIL on the lines of a shipped data file, zero bytes included.

#include "connection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using lcutil_test::Connection;
using lcutil_test::Setup;

class SortKeyFunction : public testing::TestWithParam<Setup> {
protected:
    [[nodiscard]] const Connection& db() const { return db_; }

private:
    Connection db_{GetParam()};
};

TEST_P(SortKeyFunction, TurnsOnlyLowerCaseLettersAndKeepsTheType) {
    struct Case {
        const char* expression;
        std::string value;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"'abc_Z[`{'", "ABC_Z[`{", "text"},
        {"''", "", "text"},
        {"'caf\xc3\xa9'", "CAF\xc3\xa9", "text"},
        {"X'61006200ff'", std::string("A\0B\0\xff", 5), "blob"},
        {"X''", "", "blob"},
        {"12", "12", "text"},
        {"NULL", "", "null"},
    };
    for (const Case& c : cases) {
        const std::string sql =
            std::string("SELECT lcutil_sort_key(") + c.expression + "), typeof(lcutil_sort_key(" + c.expression + "))";
        EXPECT_EQ(db().column(sql, 0), std::vector<std::string>{c.value}) << c.expression;
        EXPECT_EQ(db().column(sql, 1), std::vector<std::string>{c.type}) << c.expression;
    }
}

TEST_P(SortKeyFunction, OrdersAsTheCollation) {
    ASSERT_EQ(db().run("CREATE TABLE t(x TEXT)"), "");
    std::ifstream file(LCUTIL_TEST_DATA_DIR "/collation_lines.txt", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    // Values with zero bytes and prefixes of one another, as TEXT.
    for (const char* extra : {"ab", "ab\\0", "ab\\0c", "AB\\0a", "a_", "a[", "A`", "a", ""}) {
        std::string line = extra;
        const std::size_t zero = line.find("\\0");
        if (zero != std::string::npos) {
            line.replace(zero, 2, std::string(1, '\0'));
        }
        lines.push_back(line);
    }
    sqlite3_stmt* insert = db().prepare("INSERT INTO t VALUES (?)");
    for (const std::string& line : lines) {
        sqlite3_bind_text(insert, 1, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const std::vector<std::string> byCollation = db().column("SELECT x FROM t ORDER BY x COLLATE LCUTIL, rowid");
    ASSERT_EQ(byCollation.size(), lines.size());
    EXPECT_EQ(db().column("SELECT x FROM t ORDER BY lcutil_sort_key(x), rowid"), byCollation);
    // An index on the key gives the same order.
    ASSERT_EQ(db().run("CREATE INDEX by_key ON t(lcutil_sort_key(x))"), "");
    EXPECT_EQ(db().column("SELECT x FROM t INDEXED BY by_key ORDER BY lcutil_sort_key(x), rowid"), byCollation);
}

INSTANTIATE_TEST_SUITE_P(, SortKeyFunction, testing::Values(Setup::Linked, Setup::Loaded), lcutil_test::printSetup);

}  // namespace
