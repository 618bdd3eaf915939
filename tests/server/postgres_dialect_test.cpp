#include "server/store/postgres_dialect.hpp"

#include <gtest/gtest.h>

namespace Velmora::Server {
namespace {

TEST(PostgresDialectTest, RewritesTheCommonSqlForPostgres) {
    struct Case {
        const char* sql;
        Params params;
        const char* expected;
        size_t parameters;
    };
    const Case cases[] = {
        // Bare placeholders count up; integers and reals are typed, text takes its context's.
        {"SELECT a FROM t WHERE b = ? AND c = ? AND d = ?",
         {int64_t{1}, std::string("x"), 2.5},
         "SELECT a FROM t WHERE b = $1::bigint AND c = $2 AND d = $3::float8",
         3},
        // Numbered ones keep their number, and a bare one after them follows the highest.
        {"UPDATE t SET a = ?2, b = ?1, c = ? WHERE id = ?1",
         {int64_t{1}, int64_t{2}, Value()},
         "UPDATE t SET a = $2::bigint, b = $1::bigint, c = $3 WHERE id = $1::bigint",
         3},
        // A question mark inside a literal is text, not a placeholder.
        {"SELECT 'why?' AS q, ? AS n", {int64_t{7}}, "SELECT 'why?' AS q, $1::bigint AS n", 1},
        // Values bound past the last placeholder are left out, as SQLite ignores them.
        {"SELECT 1 = 1", {int64_t{46}}, "SELECT 1 = 1", 0},
        {"INSERT OR IGNORE INTO p (a, b) VALUES (?, ?)",
         {int64_t{1}, int64_t{2}},
         "INSERT INTO p (a, b) VALUES ($1::bigint, $2::bigint) ON CONFLICT DO NOTHING",
         2},
        // Definitions get 64-bit integers and double precision; names that contain the words
        // stay as they are.
        {"CREATE TABLE t (id INTEGER PRIMARY KEY, real_score REAL, integer_count INTEGER)",
         {},
         "CREATE TABLE t (id BIGINT PRIMARY KEY, real_score DOUBLE PRECISION, integer_count "
         "BIGINT)",
         0},
        {"ALTER TABLE t ADD COLUMN ceiling REAL",
         {},
         "ALTER TABLE t ADD COLUMN ceiling DOUBLE PRECISION",
         0},
        // A table SQLite keeps without a rowid is an ordinary PostgreSQL table.
        {"CREATE TABLE t (a INTEGER NOT NULL, PRIMARY KEY (a)) WITHOUT ROWID",
         {},
         "CREATE TABLE t (a BIGINT NOT NULL, PRIMARY KEY (a))",
         0},
        // An insert from a select skips its conflicting rows too.
        {"INSERT OR IGNORE INTO p (a) SELECT b FROM q WHERE c = 0",
         {},
         "INSERT INTO p (a) SELECT b FROM q WHERE c = 0 ON CONFLICT DO NOTHING",
         0},
        // Outside definitions the words are left alone.
        {"SELECT CAST(a AS INTEGER) FROM t", {}, "SELECT CAST(a AS INTEGER) FROM t", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        PostgresDialect::Statement statement = PostgresDialect::Translate(c.sql, c.params);
        EXPECT_EQ(statement.text, c.expected);
        EXPECT_EQ(statement.parameters, c.parameters);
    }
}

}  // namespace
}  // namespace Velmora::Server
