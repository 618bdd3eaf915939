#pragma once

#include "server/store/store.hpp"

namespace Velmora::Server {

// The database schema, versioned. Each migration runs in its own transaction;
// the version reached is kept in the `schema_version` table.
class Migrations {
  public:
    // Applies every migration newer than the database's version; returns the version reached.
    static int Apply(Store& store);
    static int LatestVersion();
};

}  // namespace Velmora::Server
