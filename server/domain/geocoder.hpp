#pragma once

#include <filesystem>
#include <future>
#include <memory>

#include "server/domain/region_map.hpp"
#include "server/domain/reply.hpp"

namespace Velmora::Server {

// An offline reverse geocoder at the first administrative level: the reply shape the
// client reads ({"address": {"country_code", "ISO3166-2-lvl4"}}), or an error object.
// The boundaries are read in the background from construction on, so a client's first
// lookup after the server starts waits for nothing.
class Geocoder {
  public:
    explicit Geocoder(std::filesystem::path boundaries);

    // The repository's content/geo/regions.txt.
    static std::filesystem::path DefaultBoundaries();

    Json Reverse(double latitude, double longitude) const;

  private:
    // Null when the file could not be read (logged once).
    std::shared_future<std::shared_ptr<const RegionMap>> map_;
};

}  // namespace Velmora::Server
