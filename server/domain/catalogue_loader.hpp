#pragma once

#include <filesystem>

#include "server/store/store.hpp"

namespace Velmora::Server {

// Loads the seed catalogue (games, templates and prizes, levels, quests,
// products, cosmetics, global values) from JSON files into a fresh database.
class CatalogueLoader {
  public:
    // Does nothing when the database already holds games. Throws
    // std::runtime_error naming the file when a file is missing or malformed.
    static bool LoadIfEmpty(Store& store, const std::filesystem::path& folder);
    static std::filesystem::path DefaultFolder();
};

}  // namespace Velmora::Server
