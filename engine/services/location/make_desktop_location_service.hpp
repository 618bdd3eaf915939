#pragma once

#include <memory>
#include <optional>

#include "engine/services/location/location_service.hpp"

namespace Velmora::Engine {

// Configured coordinates when there are any; else GeoClue when it answers (never for a
// headless run); else a configured service without coordinates, which counts as off.
std::unique_ptr<LocationService> MakeDesktopLocationService(
    std::optional<LocationReading> configured, bool headless);

}  // namespace Velmora::Engine
