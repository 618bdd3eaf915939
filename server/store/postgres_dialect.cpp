/*
 * Turns one SQL string in SQLite's spelling into text PostgreSQL accepts, by scanning characters
 * and testing prefixes rather than by parsing. Placeholders are rewritten first, a step that also
 * settles the casts and the parameter count; table definitions and ignoring inserts then get
 * further passes over that result. Nothing is kept between calls, so equal text with equal value
 * types gives equal output, which lets a caller use it as a cache key.
 */
#include "server/store/postgres_dialect.hpp"

#include <cctype>

namespace Velmora::Server {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// PostgreSQL types a parameter from its context; a cast settles the cases where the
// context does not (`? + ?`, `SELECT ?`). Text stays untyped so it may fill any column.
std::string_view CastFor(const Value& value) {
    if (std::holds_alternative<int64_t>(value)) return "::bigint";
    if (std::holds_alternative<double>(value)) return "::float8";
    return "";
}

}  // namespace

PostgresDialect::Statement PostgresDialect::Translate(std::string_view sql, const Params& params) {
    Statement statement = Placeholders(sql, params);
    std::string& text = statement.text;
    // These prefix tests are case-sensitive and start at the first character, so a statement with
    // leading blanks or in lower case gets its placeholders rewritten and nothing more.
    if (StartsWith(text, "CREATE TABLE") || StartsWith(text, "ALTER TABLE")) {
        text = DefinitionTypes(text);
    }
    if (StartsWith(text, "CREATE TABLE")) text = WithoutRowid(text);
    if (StartsWith(text, "INSERT OR IGNORE INTO")) text = InsertOrIgnore(text);
    return statement;
}

PostgresDialect::Statement PostgresDialect::Placeholders(std::string_view sql,
                                                         const Params& params) {
    std::string out;
    out.reserve(sql.size() + 16);
    size_t next = 1;
    bool in_literal = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        // A doubled quote flips the flag twice, so in 'it''s ?' the question mark still counts as
        // literal text.
        if (c == '\'') in_literal = !in_literal;
        if (c != '?' || in_literal) {
            out += c;
            continue;
        }
        size_t index = 0;
        size_t digits = i + 1;
        while (digits < sql.size() && std::isdigit(static_cast<unsigned char>(sql[digits]))) {
            index = index * 10 + static_cast<size_t>(sql[digits] - '0');
            ++digits;
        }
        if (digits == i + 1) {
            index = next;
        } else {
            // Stops on the last digit, because the loop's own increment moves past it.
            i = digits - 1;
        }
        // SQLite numbers a bare `?` one past the highest index used so far.
        next = std::max(next, index + 1);
        out += '$';
        out += std::to_string(index);
        if (index >= 1 && index <= params.size()) out += CastFor(params[index - 1]);
    }
    // As next is one past the highest index, `?3, ?` becomes $3 and $4 and reports 4.
    return {std::move(out), next - 1};
}

std::string PostgresDialect::DefinitionTypes(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 64);
    size_t i = 0;
    while (i < sql.size()) {
        if (!IsWordChar(sql[i])) {
            out += sql[i++];
            continue;
        }
        size_t end = i;
        while (end < sql.size() && IsWordChar(sql[end])) ++end;
        std::string_view word = sql.substr(i, end - i);
        // Whole words are compared, so a column called INTEGER_COUNT keeps its name.
        if (word == "INTEGER") {
            out += "BIGINT";
        } else if (word == "REAL") {
            out += "DOUBLE PRECISION";
        } else {
            out += word;
        }
        i = end;
    }
    return out;
}

std::string PostgresDialect::WithoutRowid(std::string_view sql) {
    // SQLite's storage choice; every PostgreSQL table is kept the same way.
    constexpr std::string_view kSuffix = " WITHOUT ROWID";
    if (sql.size() >= kSuffix.size() && sql.substr(sql.size() - kSuffix.size()) == kSuffix) {
        sql.remove_suffix(kSuffix.size());
    }
    return std::string(sql);
}

std::string PostgresDialect::InsertOrIgnore(std::string_view sql) {
    constexpr std::string_view kPrefix = "INSERT OR IGNORE INTO";
    return "INSERT INTO" + std::string(sql.substr(kPrefix.size())) + " ON CONFLICT DO NOTHING";
}

}  // namespace Velmora::Server
