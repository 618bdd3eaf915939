#include "server/domain/geocoder.hpp"

#include <cstdlib>
#include <stdexcept>

#include "server/support/log.hpp"

namespace Velmora::Server {

Geocoder::Geocoder(std::filesystem::path boundaries) : boundaries_(std::move(boundaries)) {}

std::filesystem::path Geocoder::DefaultBoundaries() {
    if (const char* root = std::getenv("VELMORA_SOURCE_DIR")) {
        return std::filesystem::path(root) / "content" / "geo" / "regions.txt";
    }
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "geo" / "regions.txt";
}

Json Geocoder::Reverse(double latitude, double longitude) {
    std::call_once(loaded_, [this] {
        try {
            map_ = std::make_unique<RegionMap>(RegionMap::Load(boundaries_));
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    });
    std::optional<RegionHit> hit = map_ ? map_->Find(latitude, longitude) : std::nullopt;
    if (!hit) return Json{{"error", "Unable to geocode"}};
    return Json{
        {"address", {{"country_code", hit->country_code}, {"ISO3166-2-lvl4", hit->region_code}}}};
}

}  // namespace Velmora::Server
