/*
 * Stores the reply to a keyed request and finds it again for a repeat. `Keep` and `Find` hash the
 * key the same way and match on route, key hash and caller together, so one key used by two
 * callers gives two records. `Find` and `Purge` share one cutoff: a record exactly
 * `kLifetimeSeconds` old is still found and not yet deleted.
 */
#include "server/domain/idempotency.hpp"

#include "server/support/crypto.hpp"

namespace Velmora::Server {

std::optional<Idempotency::Record> Idempotency::Find(Transaction& tx, const std::string& route,
                                                     const std::string& key,
                                                     const std::string& caller) const {
    auto row = tx.QueryOne(
        "SELECT status, body, outcome, body_hash FROM idempotency WHERE route = ? AND key_hash = ?"
        " AND caller = ? AND created_at >= ?",
        {route, Crypto::Sha256Hex(key), caller, context_.Now() - kLifetimeSeconds});
    if (!row) return std::nullopt;
    Record record;
    record.status = static_cast<int>(row->Int("status"));
    if (!row->IsNull("body")) record.body = Json::parse(row->Text("body"));
    record.outcome = row->Text("outcome");
    if (!row->IsNull("body_hash")) record.body_hash = row->Text("body_hash");
    return record;
}

// Invalid UTF-8 is replaced before hashing; the strict handler would throw on it.
std::string Idempotency::BodyHash(const Json& body) {
    return Crypto::Sha256Hex(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Idempotency::Keep(Transaction& tx, const std::string& route, const std::string& key,
                       const std::string& caller, const std::string& body_hash,
                       const Reply& reply) const {
    // A server error leaves no record, so a retry with the same key runs the request again.
    if (reply.status >= 500) return;
    // A non-empty outcome marks a reply with a credential: the body is stored as NULL and `Find`
    // returns the record without one.
    bool credential = !reply.outcome.empty();
    // An expired row that `Purge` has not yet removed is invisible to `Find` but still occupies
    // the key. The upsert overwrites it and restarts its lifetime instead of failing on the
    // conflict.
    tx.Execute(
        "INSERT INTO idempotency (route, key_hash, caller, status, body, outcome, created_at,"
        " body_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (route, key_hash, caller) DO"
        " UPDATE SET status = excluded.status, body = excluded.body, outcome = excluded.outcome,"
        " created_at = excluded.created_at, body_hash = excluded.body_hash",
        {route, Crypto::Sha256Hex(key), caller, int64_t{reply.status},
         credential ? Value() : Value(reply.body.dump()),
         credential ? Value(reply.outcome) : Value(), context_.Now(), body_hash});
}

void Idempotency::Purge(Transaction& tx) const {
    tx.Execute("DELETE FROM idempotency WHERE created_at < ?", {context_.Now() - kLifetimeSeconds});
}

}  // namespace Velmora::Server
