/*
 * Chooses the desktop location service once; the order of the tests matters, because the GeoClue
 * probe can block and is reached only without configured coordinates and outside headless runs.
 */
#include "engine/services/location/make_desktop_location_service.hpp"

#include "engine/services/location/configured_location_service.hpp"
#include "engine/services/location/geoclue_location_service.hpp"

namespace Velmora::Engine {

std::unique_ptr<LocationService> MakeDesktopLocationService(
    std::optional<LocationReading> configured, bool headless) {
    if (!configured && !headless && GeoClueLocationService::ServiceAnswers()) {
        return std::make_unique<GeoClueLocationService>();
    }
    return std::make_unique<ConfiguredLocationService>(configured);
}

}  // namespace Velmora::Engine
