#include <cstdlib>
#include <string>

#include "server/domain/geocoder.hpp"
#include "server/http/routes.hpp"

namespace Velmora::Server {

void AddExtraRoutes(RouteTable& routes, Geocoder& geocoder) {
    // The client looks up its own address before every change it sends.
    routes.AddRaw(
        "GET", "/",
        [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.remote_addr, "text/plain");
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
    // The settings' links: short static pages that send nothing back to the app.
    struct Page {
        const char* path;
        const char* title;
        const char* body;
    };
    static constexpr Page kPages[] = {
        {"/pages/terms", "Terms of use",
         "Velmora runs skill-game tournaments. Entry fees and prizes are shown before you join; "
         "a match is scored on your play alone."},
        {"/pages/privacy", "Privacy",
         "Velmora keeps your account, your matches and your balance to run the tournaments. "
         "Nothing is sold or shared for advertising."},
        {"/pages/support", "Support",
         "Something went wrong? Write to the operator of this server with your player number "
         "and the time of the match."},
    };
    for (const Page& page : kPages) {
        routes.AddRaw(
            "GET", page.path,
            [page](const httplib::Request&, httplib::Response& response) {
                response.set_header("Content-Security-Policy", "default-src 'none'");
                response.set_content(
                    std::string("<!doctype html><html><head><meta charset=\"utf-8\">"
                                "<title>") +
                        page.title + "</title></head><body><h1>" + page.title + "</h1><p>" +
                        page.body + "</p></body></html>",
                    "text/html; charset=utf-8");
            },
            false);
    }
    if (!routes.prefix().empty()) routes.AddRaw("GET", "/health", health, true);
}

}  // namespace Velmora::Server
