/*
 * Reads numeric settings from the global_values table, one by key or all as a JSON object.
 */
#include "server/domain/global_values.hpp"

namespace Velmora::Server {

// The fallback covers a missing row only; a stored 0 is returned as 0.
double GlobalValues::Get(Transaction& tx, const std::string& key, double fallback) {
    auto row = tx.QueryOne("SELECT value FROM global_values WHERE key = ?", {key});
    return row ? row->Real("value") : fallback;
}

Json GlobalValues::All(Transaction& tx) {
    Json values = Json::object();
    for (const Row& row : tx.Query("SELECT key, value FROM global_values ORDER BY key")) {
        values[row.Text("key")] = row.Real("value");
    }
    return values;
}

}  // namespace Velmora::Server
