/*
 * Adds three raw GET routes whose handlers write their own response and identify no caller: the
 * peer's address, reverse geocoding and a database probe. The lambdas hold references, so the
 * route table and the geocoder must outlive the server that runs them.
 */
#include <cstdlib>
#include <string>

#include "server/domain/geocoder.hpp"
#include "server/http/routes.hpp"

namespace Velmora::Server {

void AddExtraRoutes(RouteTable& routes, const Geocoder& geocoder) {
    // The client looks up its own address before every change it sends.
    routes.AddRaw(
        "GET", "/",
        [&routes](const httplib::Request& request, httplib::Response& response) {
            response.set_content(routes.PeerOf(request), "text/plain");
        },
        false);
    routes.AddRaw(
        "GET", "/reverse",
        [&geocoder](const httplib::Request& request, httplib::Response& response) {
            char* end = nullptr;
            std::string lat = request.get_param_value("lat");
            std::string lon = request.get_param_value("lon");
            double latitude = std::strtod(lat.c_str(), &end);
            bool lat_ok = !lat.empty() && end && *end == '\0';
            double longitude = std::strtod(lon.c_str(), &end);
            bool lon_ok = !lon.empty() && end && *end == '\0';
            // strtod leaves `end` at the first character it could not use, so "12.5" passes and
            // "12.5x" does not. An empty text would pass that test too, hence the separate empty
            // checks. Bad input still gets status 200, with the error in the body.
            Json reply = lat_ok && lon_ok ? geocoder.Reverse(latitude, longitude)
                                          : Json{{"error", "Unable to geocode"}};
            RouteTable::WriteJson(response, 200, reply);
        },
        false);
    auto health = [&routes](const httplib::Request&, httplib::Response& response) {
        bool ok = true;
        try {
            routes.store().Read([](Transaction& tx) { tx.QueryInt("SELECT 1"); });
        } catch (const std::exception&) {
            ok = false;
        }
        RouteTable::WriteJson(response, ok ? 200 : 503,
                              Json{{"state", ok}, {"status", ok ? "ok" : "database unavailable"}});
    };
    routes.AddRaw("GET", "/health", health, false);
    // With an empty prefix this would only register the same path a second time.
    if (!routes.prefix().empty()) routes.AddRaw("GET", "/health", health, true);
}

}  // namespace Velmora::Server
