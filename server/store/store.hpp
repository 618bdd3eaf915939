#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "server/store/row.hpp"

namespace Velmora::Server {

// The statements of one transaction. SQL is kept to the common subset so another
// engine can implement this interface; every value goes in as a bound parameter.
class Transaction {
  public:
    // The engine's SQL, for the few statements the common subset cannot say (a trigger).
    enum class Dialect { kSqlite, kPostgres };

    virtual ~Transaction() = default;
    virtual Dialect SqlDialect() const { return Dialect::kSqlite; }
    // Runs a statement and returns the number of rows it changed.
    virtual int64_t Execute(std::string_view sql, const Params& params = {}) = 0;
    virtual std::vector<Row> Query(std::string_view sql, const Params& params = {}) = 0;

    std::optional<Row> QueryOne(std::string_view sql, const Params& params = {});
    // First column of the first row, or `fallback` when there is no row or it is NULL.
    int64_t QueryInt(std::string_view sql, const Params& params = {}, int64_t fallback = 0);
    // Claims `key` until the transaction ends, against every instance that shares the
    // database; false when another transaction holds it. A store whose writes run one at a
    // time needs no claim: the default always succeeds.
    virtual bool TryClaim(int64_t /*key*/) { return true; }
};

// The storage behind the server. Write transactions behave as if they ran one at a
// time (a repeat of a request therefore always sees the first attempt's outcome), and
// `work` may run more than once before its commit; reads run beside them on a snapshot.
class Store {
  public:
    virtual ~Store() = default;
    // Commits when `work` returns true, rolls back when it returns false or throws.
    virtual void Write(const std::function<bool(Transaction&)>& work) = 0;
    virtual void Read(const std::function<void(Transaction&)>& work) = 0;
    // Makes every commit durable in the main file on a clean shutdown, where that applies.
    virtual void Checkpoint() {}
};

}  // namespace Velmora::Server
