#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/domain/region_map.hpp"
#include "server/domain/reply.hpp"

namespace Velmora::Server {

// An offline reverse geocoder at the first administrative level: the reply shape the
// client reads ({"address": {"country_code", "ISO3166-2-lvl4"}}), or an error object.
// The boundaries are read on the first lookup, so servers that never geocode pay nothing.
class Geocoder {
  public:
    explicit Geocoder(std::filesystem::path boundaries);

    // The repository's content/geo/regions.txt.
    static std::filesystem::path DefaultBoundaries();

    Json Reverse(double latitude, double longitude);

  private:
    std::filesystem::path boundaries_;
    std::once_flag loaded_;
    std::unique_ptr<RegionMap> map_;  // null when the file could not be read
};

}  // namespace Velmora::Server
