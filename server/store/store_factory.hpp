#pragma once

#include <memory>
#include <string>

#include "server/store/store.hpp"

namespace Velmora::Server {

// Opens the store a `--db` value names: a postgresql:// address, or else a SQLite file.
class StoreFactory {
  public:
    static bool IsServerAddress(const std::string& database);
    // `connections` bounds a server database's pool (one per request thread is enough).
    static std::unique_ptr<Store> Open(const std::string& database, size_t connections);
};

}  // namespace Velmora::Server
