// SPDX-License-Identifier: MIT
// The SQL function lcutil_compare inside the real SQLite library: the exact
// values of both C functions, BLOBs and zero bytes, NULLs, errors, and the
// flags that let it into indexes and untrusted schemas.

#include "../support/guarded_memory.h"
#include "connection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using lcutil_test::Connection;
using lcutil_test::evaluate;
using lcutil_test::Outcome;
using lcutil_test::Setup;

class CompareFunction : public testing::TestWithParam<Setup> {
protected:
    [[nodiscard]] const Connection& db() const { return db_; }

private:
    Connection db_{GetParam()};
};

struct Call {
    const char* arguments = "";  // the SQL between the parentheses
    Outcome outcome;
};

Outcome value(std::int64_t v) {
    return {v, ""};
}
Outcome null() {
    return {std::nullopt, ""};
}
Outcome error(const char* message) {
    return {std::nullopt, message};
}

std::vector<Call> calls() {
    return {
        // The whole-string form: exactly _VokCompareISOLatin1.
        {"'abc', 'ABC'", value(0)},
        {"'ab', 'A'", value(98)},
        {"'A', 'aB'", value(-66)},
        {"'_', 'a'", value(30)},
        {"'a', 'B'", value(-1)},
        {"CAST(X'E9' AS TEXT), CAST(X'C9' AS TEXT)", value(32)},
        {"CAST(X'E9' AS TEXT), 'A'", value(168)},
        {"'', 'a'", value(-97)},
        {"'a', ''", value(97)},
        {"'', ''", value(0)},
        // The bounded form: exactly _VokNCompareISOLatin1.
        {"'abcd', 'ABCE', 3", value(0)},
        {"'abcd', 'ABCE', 4", value(-1)},
        {"'ab', 'abc', 2", value(0)},
        {"'ab', 'abc', 3", value(-99)},
        {"'ab', 'A', 1", value(0)},
        {"'ab', 'A', 2", value(98)},
        {"'x', 'y', 0", value(0)},
        {"'ab', 'A', 4294967295", value(98)},
        // A count above 2^32 - 1 acts as 2^32 - 1: no value is that long.
        {"'ab', 'A', 4294967296", value(98)},
        {"'ab', 'A', 9223372036854775807", value(98)},
        // Each argument is read up to its first zero byte, TEXT and BLOB alike.
        {"CAST(X'610062' AS TEXT), 'a'", value(0)},
        {"CAST(X'610062' AS TEXT), CAST(X'610063' AS TEXT)", value(0)},
        {"X'610062', 'A'", value(0)},
        {"X'6162', 'A'", value(98)},
        {"X'6162', X'41'", value(98)},
        {"'A', X'6162'", value(-98)},
        {"X'616200', 'AB'", value(0)},
        {"X'', 'a'", value(-97)},
        {"X'00', X''", value(0)},
        {"X'E9', X'C9'", value(32)},
        {"X'616263', 'ABD', 2", value(0)},
        {"X'616263', 'ABD', 3", value(-1)},
        {"X'6100', 'a', 5", value(0)},
        {"X'6162', 'a', 1", value(0)},
        // Numbers are compared as their text.
        {"10, '1'", value(48)},
        {"1.5, '1.5'", value(0)},
        // Any NULL argument gives NULL.
        {"NULL, 'a'", null()},
        {"'a', NULL", null()},
        {"NULL, NULL", null()},
        {"'a', 'b', NULL", null()},
        {"NULL, 'b', 1", null()},
        {"NULL, 'b', -1", null()},
        // A count that is not a non-negative INTEGER, or a wrong number of
        // arguments, is an error.
        {"'a', 'b', -1", error("lcutil_compare: n must not be negative")},
        {"'a', 'b', -9223372036854775808", error("lcutil_compare: n must not be negative")},
        {"'a', 'b', 1.0", error("lcutil_compare: n must be an INTEGER, not a REAL")},
        {"'a', 'b', '1'", error("lcutil_compare: n must be an INTEGER, not a TEXT")},
        {"'a', 'b', X'01'", error("lcutil_compare: n must be an INTEGER, not a BLOB")},
        {"'a'", error("wrong number of arguments to function lcutil_compare()")},
        {"", error("wrong number of arguments to function lcutil_compare()")},
        {"'a', 'b', 1, 2", error("wrong number of arguments to function lcutil_compare()")},
    };
}

TEST_P(CompareFunction, GivesTheCFunctionsValues) {
    for (const Call& call : calls()) {
        EXPECT_EQ(evaluate(db(), std::string("SELECT lcutil_compare(") + call.arguments + ")"), call.outcome)
            << "lcutil_compare(" << call.arguments << ")";
    }
}

// BLOBs reach the function as the bound bytes, unterminated; TEXT bound the
// same way is copied by SQLite to add a terminator. Either way nothing past
// the value is read.
TEST_P(CompareFunction, ReadsNothingPastABoundValue) {
    lcutil_test::GuardedMemory firstMemory;
    lcutil_test::GuardedMemory secondMemory;
    const char* first = firstMemory.placeAtEnd("ab");
    const char* second = secondMemory.placeAtEnd("ABC");
    sqlite3_stmt* statement = db().prepare("SELECT lcutil_compare(?1, ?2), lcutil_compare(?1, ?2, 3)");
    for (const bool blob : {true, false}) {
        if (blob) {
            sqlite3_bind_blob(statement, 1, first, 2, SQLITE_STATIC);
            sqlite3_bind_blob(statement, 2, second, 3, SQLITE_STATIC);
        } else {
            sqlite3_bind_text(statement, 1, first, 2, SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, second, 3, SQLITE_STATIC);
        }
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << sqlite3_errmsg(db().get());
        EXPECT_EQ(sqlite3_column_int(statement, 0), -67) << (blob ? "BLOB" : "TEXT");
        EXPECT_EQ(sqlite3_column_int(statement, 1), -67) << (blob ? "BLOB" : "TEXT");
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

// Deterministic: allowed in an index on an expression. Innocuous: allowed in
// a view even when the schema is not trusted.
TEST_P(CompareFunction, IsDeterministicAndInnocuous) {
    EXPECT_EQ(db().run("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('m'), ('_'), ('A');"
                       "CREATE INDEX t_sign ON t(lcutil_compare(x, 'M'))"),
              "");
    EXPECT_EQ(db().column("SELECT x FROM t WHERE lcutil_compare(x, 'M') > 0"), std::vector<std::string>{"_"});
    EXPECT_EQ(db().run("PRAGMA trusted_schema = OFF; CREATE VIEW v AS SELECT lcutil_compare(x, 'a') AS c FROM t;"
                       "SELECT * FROM v"),
              "");
}

INSTANTIATE_TEST_SUITE_P(, CompareFunction, testing::Values(Setup::Linked, Setup::Loaded), lcutil_test::printSetup);

}  // namespace
