/*
 * Turns text or a JSON file into a checked coordinate pair and runs a location service on fixed
 * values. Both parsers return a reading only after the same range test, so a half-valid pair is
 * dropped whole. Start() only looks at whether coordinates are present, and the status it sets
 * stays until the next Start() or Stop().
 */
#include "engine/services/location/configured_location_service.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

std::optional<double> ParseDegrees(std::string_view text) {
    std::string copy(text);
    // The character list shuts out forms strtod would accept, such as "1e5", "0x10", "nan" or
    // leading spaces.
    if (copy.empty() || copy.find_first_not_of("+-.0123456789") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    // Catches what the list lets through: for "1.2.3" strtod stops after "1.2", so `end` falls
    // short of the text.
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool InRange(const LocationReading& r) {
    return r.latitude >= -90.0 && r.latitude <= 90.0 && r.longitude >= -180.0 &&
           r.longitude <= 180.0;
}

}  // namespace

std::optional<LocationReading> ConfiguredLocationService::ParseCoordinates(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto latitude = ParseDegrees(text.substr(0, comma));
    // Takes everything after the first comma, so "1,2,3" fails on the comma left in "2,3".
    auto longitude = ParseDegrees(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    LocationReading reading{*latitude, *longitude};
    if (!InRange(reading)) return std::nullopt;
    return reading;
}

std::optional<LocationReading> ConfiguredLocationService::ReadSettingsFile(
    const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file);
    // With exceptions off, bad or empty input gives a discarded value, which is_object() then
    // turns down.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_object() && json.contains("latitude") && json.contains("longitude") &&
        json["latitude"].is_number() && json["longitude"].is_number()) {
        LocationReading reading{json["latitude"].get<double>(), json["longitude"].get<double>()};
        if (InRange(reading)) return reading;
    }
    Log::Warning("Location settings " + file.filename().string() +
                 " unusable: expected {\"latitude\": number, \"longitude\": number}");
    return std::nullopt;
}

void ConfiguredLocationService::Start() {
    status_ = coordinates_ ? LocationServiceStatus::Running : LocationServiceStatus::Failed;
}

void ConfiguredLocationService::Stop() {
    status_ = LocationServiceStatus::Stopped;
}

}  // namespace Velmora::Engine
