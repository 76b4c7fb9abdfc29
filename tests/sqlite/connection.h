/* SPDX-License-Identifier: MIT */
// An in-memory SQLite connection for the tests, with lcUtil's part either
// linked in (lcutil_sqlite_register) or loaded as the extension, and a few
// ways to run SQL on it.
#ifndef LCUTIL_TESTS_SQLITE_CONNECTION_H
#define LCUTIL_TESTS_SQLITE_CONNECTION_H

#include <gtest/gtest.h>
#include <lcUtil_sqlite.h>
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lcutil_test {

enum class Setup { Plain, Linked, Loaded };

inline std::ostream& operator<<(std::ostream& out, Setup setup) {
    return out << (setup == Setup::Plain ? "Plain" : setup == Setup::Linked ? "Linked" : "Loaded");
}

inline std::string printSetup(const testing::TestParamInfo<Setup>& info) {
    return testing::PrintToString(info.param);
}

class Connection {
public:
    explicit Connection(Setup setup) {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
            throw std::runtime_error("sqlite3_open failed");
        }
        if (setup == Setup::Linked && lcutil_sqlite_register(db_) != SQLITE_OK) {
            throw std::runtime_error("lcutil_sqlite_register failed");
        }
        if (setup == Setup::Loaded) {
            // The file name without ".so" and no entry point: SQLite adds the
            // suffix and derives sqlite3_lcutilsqlite_init, as for `.load`.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
            char* error = nullptr;
            if (sqlite3_load_extension(db_, LCUTIL_SQLITE_EXTENSION, nullptr, &error) != SQLITE_OK) {
                const std::string message = error != nullptr ? error : "?";
                sqlite3_free(error);
                throw std::runtime_error("cannot load " LCUTIL_SQLITE_EXTENSION ": " + message);
            }
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;
    ~Connection() { sqlite3_close(db_); }

    [[nodiscard]] sqlite3* get() const { return db_; }

    // Runs `sql` (any number of statements); returns "" or SQLite's message.
    [[nodiscard]] std::string run(const std::string& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) {
            return "";
        }
        std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        return message;
    }

    // Prepares one statement; throws with SQLite's message when it cannot.
    [[nodiscard]] sqlite3_stmt* prepare(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return statement;
    }

    // One column of every row, as the bytes SQLite holds.
    [[nodiscard]] std::vector<std::string> column(const std::string& sql, int index = 0) const {
        sqlite3_stmt* statement = prepare(sql);
        std::vector<std::string> values;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const void* bytes = sqlite3_column_blob(statement, index);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
            values.emplace_back(bytes != nullptr ? static_cast<const char*>(bytes) : "", size);
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return values;
    }

private:
    sqlite3* db_ = nullptr;
};

// One value of a query: an integer, NULL, or the error that stopped it.
struct Outcome {
    std::optional<std::int64_t> value;
    std::string error;
};

inline bool operator==(const Outcome& left, const Outcome& right) {
    return left.value == right.value && left.error == right.error;
}

inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    if (!outcome.error.empty()) {
        return out << "error \"" << outcome.error << "\"";
    }
    return outcome.value ? out << *outcome.value : out << "NULL";
}

// Runs one statement and reads the first column of its first row.
inline Outcome evaluate(const Connection& connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return {std::nullopt, sqlite3_errmsg(connection.get())};
    }
    Outcome outcome;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            outcome.value = sqlite3_column_int64(statement, 0);
        }
    } else {
        outcome.error = sqlite3_errmsg(connection.get());
    }
    sqlite3_finalize(statement);
    return outcome;
}

}  // namespace lcutil_test

#endif
