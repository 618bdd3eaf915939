#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace Velmora {

struct Address {
    std::string country;
    std::string country_code;
    std::string ISO31662lvl4;
};

struct NominatimResponse {
    Address address;

    // The reverse geocoder's reply, with "ISO3166-2-lvl4" read as ISO31662lvl4; absent
    // for text that is not JSON or has no "address" object.
    static std::optional<NominatimResponse> Parse(std::string_view replyText);
};

// Decides whether the device stands in a region where play is allowed: location
// access, a coarse reading from the location service, a reverse-geocoding lookup, and
// the allowed-region tables. Reports through one of three callbacks; problems the
// player can fix are shown in the error popup, whose closing starts the check again.
class GeoChecker : public Engine::Component {
  public:
    static constexpr const char* kLocationServicesMessage =
        "Please enable location services and retry to continue";
    static constexpr const char* kGeolocationFailedMessage = "Geolocation failed, please retry";
    static constexpr int kInitialisationTries = 10;

    void CheckForValidCountry(std::function<void()> callbackValid,
                              std::function<void()> callbackInvalid,
                              std::function<void(const std::string&)> callbackError);
    void RetryGetGeographicalCoordinates();

    // Exact, case-sensitive comparison with the allowed-region tables.
    static bool IsValidRegion(std::string_view countryCode, std::string_view state);
    // <base>/reverse?format=jsonv2&lat=..&lon=.. with dots as decimal marks whatever
    // the number format in use.
    static std::string ReverseGeocodingUrl(std::string_view geocoderUrl, double latitude,
                                           double longitude);
    // The reverse geocoder's address; absent: the scheme, host and port of the backend's
    // base address with the path "/reverse".
    static void SetGeocoderUrl(std::optional<std::string> url);
    static std::optional<std::string> GeocoderUrl();

  private:
    Engine::Task<> GetGeographicalCoordinates();
    Engine::Task<> ReverseGeocode(double latitude, double longitude);
    void CheckValidCountry(const std::string& countryCode, const std::string& state);
    void ShowLocationServicesPopup();

    std::function<void()> _callbackValid;
    std::function<void()> _callbackInvalid;
    std::function<void(const std::string&)> _callbackError;
};

}  // namespace Velmora
