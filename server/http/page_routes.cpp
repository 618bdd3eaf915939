/*
 * Serves three fixed HTML pages from memory. Each page is put together once, at registration, and
 * its text moves into the handler that answers for its path, so a request involves no file, no
 * database and no caller.
 */
#include <string>

#include "server/http/routes.hpp"

namespace Velmora::Server {
namespace {

// Both arguments go into the markup unescaped, and the title appears twice, so they must already
// be valid HTML.
std::string Page(const std::string& title, const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

void AddPage(RouteTable& routes, const std::string& path, std::string html) {
    // The handler owns its copy of the page, so the text lives as long as the route.
    routes.AddRaw("GET", path,
                  [html = std::move(html)](const httplib::Request&, httplib::Response& response) {
                      // Static text: nothing on the page may load or run anything.
                      response.set_header("Content-Security-Policy", "default-src 'none'");
                      response.set_content(html, "text/html; charset=utf-8");
                  });
}

}  // namespace

void AddPageRoutes(RouteTable& routes) {
    AddPage(routes, "/pages/terms",
            Page("Velmora terms of service",
                 "<p>Velmora runs skill-game tournaments. Entry fees and prizes are shown before "
                 "every entry; a match counts once it is saved.</p>"));
    // The text promises what deleting an account removes and what it keeps, so a change to that
    // deletion has to change this page too.
    AddPage(routes, "/pages/privacy",
            Page("Velmora privacy policy",
                 "<p>Velmora keeps your e-mail address, your username and your matches to run "
                 "your account. Deleting your account removes your e-mail address and your "
                 "password; your past matches stay, under the name \"Deleted player\".</p>"));
    AddPage(routes, "/pages/support",
            Page("Velmora support",
                 "<p>Something went wrong? Write to the operator of this server with your player "
                 "number and the time of the match.</p>"));
}

}  // namespace Velmora::Server
