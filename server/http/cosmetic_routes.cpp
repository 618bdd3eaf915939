/*
 * Serves the cosmetics' pictures from disk and registers the routes to list, buy and equip
 * cosmetics. Pictures go through a raw route that works on the HTTP request directly, while the
 * other routes receive a transaction and a caller and hand over to the cosmetics service.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/http/routes.hpp"

namespace Velmora::Server {
namespace {

std::filesystem::path ArtFolder() {
    const char* root = std::getenv("VELMORA_SOURCE_DIR");
    // The environment variable, when set, takes the place of the path compiled in.
    return std::filesystem::path(root ? root : VELMORA_SOURCE_DIR) / "content" / "art";
}

// The cosmetics' pictures by catalogue key, read from the shipped art and never from
// outside it.
void ServeArt(const httplib::Request& request, httplib::Response& response) {
    // Resolved once, on the first picture request; later changes to the environment variable have
    // no effect.
    static const std::filesystem::path folder = std::filesystem::weakly_canonical(ArtFolder());
    std::error_code error;
    // Resolves ".." and symbolic links, so the comparison below works on the real location. The
    // error argument replaces an exception.
    const auto path = std::filesystem::weakly_canonical(folder / request.matches[1].str(), error);
    const auto relative = path.lexically_relative(folder);
    std::ifstream in(path, std::ios::binary);
    // With the folder /a/art, "hat.png" stays "hat.png", while "../x.png" resolves to /a/x.png,
    // becomes "../x.png" relative to the folder and gets the same 404 as a file that does not
    // exist.
    if (error || relative.empty() || *relative.begin() == ".." || !in) {
        response.status = 404;
        response.set_content("no such picture", "text/plain");
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    response.set_header("Cache-Control", "public, max-age=86400");
    // Files are labelled as PNG whatever they hold, and this header tells browsers not to guess
    // another type.
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(bytes), "image/png");
}

}  // namespace

void AddCosmeticRoutes(RouteTable& routes) {
    Services& s = routes.services();
    routes.AddRaw("GET", "/art/{art}", ServeArt);
    // Names no caller kind, since the catalogue does not depend on a player.
    routes.Add({.method = "GET",
                .pattern = "/cosmetics",
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller&) {
                    return Reply::Ok(s.cosmetics.Catalogue(tx));
                }});
    routes.Add({.method = "GET",
                .pattern = "/accounts/{id}/cosmetics",
                .caller = CallerKind::Account,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.cosmetics.Owned(tx, caller.player_id));
                }});
    routes.Add({.method = "GET",
                .pattern = "/accounts/{id}/cosmetics/equipped",
                .caller = CallerKind::Account,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.cosmetics.Equipped(tx, caller.player_id));
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/cosmetics/{id}/purchase",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // The second path id is the cosmetic; the buyer is taken from the caller, not
                    // from the first id.
                    return s.cosmetics.Buy(tx, caller, c.PathId(2));
                }});
    routes.Add({.method = "PUT",
                .pattern = "/accounts/{id}/cosmetics/{id}/equip",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.cosmetics.Equip(tx, caller, c.PathId(2));
                }});
}

}  // namespace Velmora::Server
