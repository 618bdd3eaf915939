/*
 * Runs a region check as a chain of coroutines. CheckForValidCountry stores the callbacks and
 * starts GetGeographicalCoordinates, which obtains a reading and hands it to ReverseGeocode; the
 * codes found there go to CheckValidCountry, which picks the callback. Trouble before a reading
 * exists opens the popup, and its retry starts the chain again with the stored callbacks. Trouble
 * with the lookup goes to the error callback instead, and the chain ends there.
 */
#include "client/compliance/location/geo_checker.hpp"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>

#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/services/location/location_service.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {

using Engine::LocationPermission;
using Engine::LocationService;
using Engine::LocationServiceStatus;
using Engine::Log;

namespace {

// A function-local static, built on first use and shared by every checker; SetGeocoderUrl writes
// it and GeocoderUrl reads it.
std::optional<std::string>& GeocoderOverride() {
    static std::optional<std::string> url;
    return url;
}

// "scheme://host:port" of an address.
std::string Origin(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

std::string StringField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    // The type is tested first because get<std::string>() throws on a number or null; such a field
    // reads as empty, like a missing one.
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

std::string DecimalText(double value) {
    // The stream takes the program's number format, which may write a decimal comma.
    std::ostringstream out;
    // Fixed notation keeps small values out of exponent form: 48.5 becomes "48.500000".
    out << std::fixed << std::setprecision(6) << value;
    return out.str();
}

}  // namespace

std::optional<NominatimResponse> NominatimResponse::Parse(std::string_view replyText) {
    std::string text(replyText);
    const std::string from = "ISO3166-2-lvl4";
    const std::string to = "ISO31662lvl4";
    // The rename works on the raw text before parsing, and each search resumes behind the text
    // just written.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    // With exceptions switched off, bad JSON yields a discarded value, which the object test below
    // turns into an absent result.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto address = json.find("address");
    if (address == json.end() || !address->is_object()) return std::nullopt;
    NominatimResponse response;
    // Missing fields stay empty without failing the parse, so an address lacking its country code
    // still reaches the region check, not the error callback.
    response.address.country = StringField(*address, "country");
    response.address.country_code = StringField(*address, "country_code");
    response.address.ISO31662lvl4 = StringField(*address, "ISO31662lvl4");
    return response;
}

void GeoChecker::SetGeocoderUrl(std::optional<std::string> url) {
    GeocoderOverride() = std::move(url);
}

std::optional<std::string> GeoChecker::GeocoderUrl() {
    // A set override wins and is used as it stands; setting it to absent brings back the address
    // derived from the backend's.
    if (GeocoderOverride()) return GeocoderOverride();
    auto base = EnvironmentConfig::ServerUrl();
    if (!base) return std::nullopt;
    return Origin(*base) + "/reverse";
}

std::string GeoChecker::ReverseGeocodingUrl(std::string_view geocoderUrl, double latitude,
                                            double longitude) {
    std::string query =
        "format=jsonv2&lat=" + DecimalText(latitude) + "&lon=" + DecimalText(longitude);
    // The query holds no commas of its own, so this changes decimal marks only: "lat=48,500000"
    // becomes "lat=48.500000".
    std::replace(query.begin(), query.end(), ',', '.');
    std::string url(geocoderUrl);
    // A geocoder address that already carries a query is extended with '&' so that its own
    // parameters survive.
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + query;
}

bool GeoChecker::IsValidRegion(std::string_view countryCode, std::string_view state) {
    const auto& countries = GlobalVariables::ValidCountryCodes();
    // The country list decides first; an entry in the states table alone does not admit a country.
    if (std::find(countries.begin(), countries.end(), countryCode) == countries.end()) return false;
    const auto& states = GlobalVariables::ValidStatesCodes();
    auto entry = states.find(countryCode);
    if (entry == states.end()) return true;
    return std::find(entry->second.begin(), entry->second.end(), state) != entry->second.end();
}

void GeoChecker::CheckForValidCountry(std::function<void()> callbackValid,
                                      std::function<void()> callbackInvalid,
                                      std::function<void(const std::string&)> callbackError) {
    // A new call replaces the callbacks even while an earlier check is running, and that check
    // then reports through the new ones.
    _callbackValid = std::move(callbackValid);
    _callbackInvalid = std::move(callbackInvalid);
    _callbackError = std::move(callbackError);
    StartCoroutine(GetGeographicalCoordinates());
}

void GeoChecker::RetryGetGeographicalCoordinates() {
    StartCoroutine(GetGeographicalCoordinates());
}

void GeoChecker::ShowLocationServicesPopup() {
    ErrorPopup::Show(kLocationServicesMessage, [this] { RetryGetGeographicalCoordinates(); });
}

Engine::Task<> GeoChecker::GetGeographicalCoordinates() {
    co_await Engine::RealSeconds(1.0);
    LocationService& service = LocationService::Current();
    // Access first: a fresh install has no location until it is granted.
    LocationPermission permission = co_await service.RequestPermission();
    // Both are required: the permission given to the app and the location service switched on by
    // the user.
    if (permission != LocationPermission::Granted || !service.IsEnabledByUser()) {
        ShowLocationServicesPopup();
        co_return;
    }
    service.Start();
    int tries = kInitialisationTries;
    // Polls once a second for at most ten waits. A status that changes during the third wait
    // leaves tries at 7; after the tenth wait tries is 0, which counts as a timeout.
    while (service.Status() == LocationServiceStatus::Initializing && tries > 0) {
        co_await Engine::RealSeconds(1.0);
        --tries;
    }
    if (tries > 0 && service.Status() == LocationServiceStatus::Running) {
        // The reading is taken before the service stops, and the service stops before the network
        // lookup so that it does not run during the request.
        Engine::LocationReading reading = service.LastReading();
        service.Stop();
        co_await ReverseGeocode(reading.latitude, reading.longitude);
        co_return;
    }
    service.Stop();
    ShowLocationServicesPopup();
}

Engine::Task<> GeoChecker::ReverseGeocode(double latitude, double longitude) {
    auto geocoder = GeocoderUrl();
    std::optional<NominatimResponse> response;
    if (geocoder) {
        Engine::HttpResponse reply = co_await Engine::HttpClient::Main().Get(
            ReverseGeocodingUrl(*geocoder, latitude, longitude));
        // A failed request, an unreadable reply and a missing geocoder address all leave the
        // response absent and share the error path below.
        if (reply.IsSuccess()) response = NominatimResponse::Parse(reply.body);
    } else {
        Log::Error("No reverse geocoder address");
    }
    if (!response) {
        if (_callbackError) _callbackError(kGeolocationFailedMessage);
        co_return;
    }
    // The codes only: the rest of the address says where the player lives.
    Log::Info("Location: country " + response->address.country_code + ", region " +
              response->address.ISO31662lvl4);
    CheckValidCountry(response->address.country_code, response->address.ISO31662lvl4);
}

void GeoChecker::CheckValidCountry(const std::string& countryCode, const std::string& state) {
    if (IsValidRegion(countryCode, state)) {
        // Callbacks may be left empty, and calling an empty std::function would throw.
        if (_callbackValid) _callbackValid();
    } else {
        if (_callbackInvalid) _callbackInvalid();
    }
}

}  // namespace Velmora
