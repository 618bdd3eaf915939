#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/services/location/location_service.hpp"

namespace Velmora::Engine {

// The desktop location: fixed coordinates from the command line or from the data
// folder's settings. Without coordinates the service counts as switched off.
class ConfiguredLocationService : public LocationService {
  public:
    static constexpr const char* kSettingsFileName = "location.json";

    explicit ConfiguredLocationService(std::optional<LocationReading> coordinates = std::nullopt)
        : coordinates_(coordinates) {}

    // "LAT,LON" in decimal degrees (a dot as the decimal mark), inside the valid ranges.
    static std::optional<LocationReading> ParseCoordinates(std::string_view text);
    // {"latitude": 48.85, "longitude": 2.35}; absent (with a warning when the file
    // exists) for a missing or unusable file.
    static std::optional<LocationReading> ReadSettingsFile(const std::filesystem::path& file);

    Task<LocationPermission> RequestPermission() override { co_return LocationPermission::Granted; }
    bool IsEnabledByUser() const override { return coordinates_.has_value(); }
    void Start() override;
    void Stop() override;
    LocationServiceStatus Status() const override { return status_; }
    LocationReading LastReading() const override {
        return coordinates_.value_or(LocationReading{});
    }

    void SetCoordinates(std::optional<LocationReading> coordinates) { coordinates_ = coordinates; }

  private:
    std::optional<LocationReading> coordinates_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
};

}  // namespace Velmora::Engine
