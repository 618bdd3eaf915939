/*
 * Picks the storage engine from the form of the database string, with PostgreSQL compiled in only
 * when its build flag is set.
 */
#include "server/store/store_factory.hpp"

#include <stdexcept>

#include "server/store/sqlite_store.hpp"
#ifdef VELMORA_WITH_POSTGRES
#include "server/store/postgres_store.hpp"
#endif

namespace Velmora::Server {

bool StoreFactory::IsServerAddress(const std::string& database) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> StoreFactory::Open(const std::string& database, size_t connections) {
    if (!IsServerAddress(database)) return std::make_unique<SqliteStore>(database);
#ifdef VELMORA_WITH_POSTGRES
    return std::make_unique<PostgresStore>(database, connections);
#else
    (void)connections;
    // Throws instead of treating the address as a SQLite file name.
    throw std::runtime_error("this build has no PostgreSQL support (install libpqxx-dev)");
#endif
}

}  // namespace Velmora::Server
