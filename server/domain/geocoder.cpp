/*
 * Turns coordinates into country and region codes with a boundary map that a background task loads
 * once, starting in the constructor.
 */
#include "server/domain/geocoder.hpp"

#include <cstdlib>
#include <stdexcept>

#include "server/support/log.hpp"

namespace Velmora::Server {

// std::launch::async starts the load right away; the default policy could put it off until the
// first get(). The task owns its copy of the path, as it can outlive the constructor call.
Geocoder::Geocoder(std::filesystem::path boundaries)
    : map_(std::async(std::launch::async, [boundaries = std::move(boundaries)] {
          try {
              return std::shared_ptr<const RegionMap>(
                  std::make_shared<RegionMap>(RegionMap::Load(boundaries)));
          } catch (const std::exception& error) {
              Log::Error(error.what());
              return std::shared_ptr<const RegionMap>();
          }
      })) {}

std::filesystem::path Geocoder::DefaultBoundaries() {
    if (const char* root = std::getenv("VELMORA_SOURCE_DIR")) {
        return std::filesystem::path(root) / "content" / "geo" / "regions.txt";
    }
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "geo" / "regions.txt";
}

Json Geocoder::Reverse(double latitude, double longitude) const {
    // Waits here if the load is still running. A failed load leaves a null map, which gives the
    // same error reply as a point where Find has no hit.
    const std::shared_ptr<const RegionMap>& map = map_.get();
    std::optional<RegionHit> hit = map ? map->Find(latitude, longitude) : std::nullopt;
    if (!hit) return Json{{"error", "Unable to geocode"}};
    return Json{
        {"address", {{"country_code", hit->country_code}, {"ISO3166-2-lvl4", hit->region_code}}}};
}

}  // namespace Velmora::Server
