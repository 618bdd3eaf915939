#pragma once

#include <string>
#include <string_view>

#include "server/store/row.hpp"

namespace Velmora::Server {

// Rewrites the stores' common SQL (SQLite's spelling) for PostgreSQL, so the domain and
// the migrations are written once: `?` and `?N` become `$N` (typed by the bound value),
// `INSERT OR IGNORE` becomes `ON CONFLICT DO NOTHING`, and table definitions get
// 64-bit integers and double-precision reals and lose `WITHOUT ROWID`.
class PostgresDialect {
  public:
    struct Statement {
        std::string text;
        // The highest placeholder used: values bound past it are ignored, as SQLite does.
        size_t parameters = 0;
    };
    static Statement Translate(std::string_view sql, const Params& params);

  private:
    static Statement Placeholders(std::string_view sql, const Params& params);
    static std::string DefinitionTypes(std::string_view sql);
    static std::string WithoutRowid(std::string_view sql);
    static std::string InsertOrIgnore(std::string_view sql);
};

}  // namespace Velmora::Server
