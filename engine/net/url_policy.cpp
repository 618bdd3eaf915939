/*
 * Splits absolute URLs and decides which of them may be used. Refusal and Origin both start from
 * Parse, so a URL it cannot split is refused by the one and gives an empty string from the other.
 * IsLoopbackHost judges the host text alone, without a name lookup. No state is kept between
 * calls.
 */
#include "engine/net/url_policy.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Velmora::Engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<UrlParts> UrlPolicy::Parse(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(url.substr(0, schemeEnd));
    auto rest = url.substr(schemeEnd + 3);
    // A query or fragment can follow the host directly: "host?x=1" gives the host "host" and the
    // path "?x=1".
    auto authorityEnd = rest.find_first_of("/?#");
    auto authority = rest.substr(0, authorityEnd);
    if (authorityEnd != std::string_view::npos) parts.path = std::string(rest.substr(authorityEnd));
    // Credentials in the authority are never used by the client; refuse them.
    if (authority.find('@') != std::string_view::npos || authority.empty()) return std::nullopt;
    std::string_view portText;
    // An IPv6 host contains colons itself, so the brackets mark where it ends: "[::1]:8080" gives
    // the host "::1" and the port text "8080".
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parts.host = Lower(authority.substr(1, close - 1));
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        auto colon = authority.find(':');
        parts.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (parts.host.empty()) return std::nullopt;
    // A colon with nothing after it is accepted and leaves the port at 0, as if none were given.
    if (!portText.empty()) {
        auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), parts.port);
        // Parsing must consume the whole text: "80a" stops at the "a" and is refused, as are 0 and
        // 65536.
        if (error != std::errc() || end != portText.data() + portText.size() || parts.port <= 0 ||
            parts.port > 65535) {
            return std::nullopt;
        }
    }
    return parts;
}

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    if (name == "localhost" || name == "localhost.") return true;
    in_addr v4{};
    // inet_pton takes only the full four-part form, so a short form such as "127.1" does not count
    // as loopback.
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        // In host byte order the first part of the address is the top byte, so the shift leaves
        // 127 for the whole block.
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        static const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
        return std::equal(std::begin(v6.s6_addr), std::end(v6.s6_addr),
                          std::begin(loopback.s6_addr));
    }
    return false;
}

std::optional<std::string> UrlPolicy::Refusal(std::string_view url) {
    auto parts = Parse(url);
    if (!parts) return "not an absolute http(s) address";
    if (parts->scheme == "https") return std::nullopt;
    if (parts->scheme == "http") {
        if (IsLoopbackHost(parts->host)) return std::nullopt;
        return "plain http is allowed only to a loopback host; use https";
    }
    return "unsupported scheme '" + parts->scheme + "'";
}

std::string UrlPolicy::Origin(std::string_view url) {
    auto parts = Parse(url);
    if (!parts) return {};
    // Parse strips the brackets, so a colon in the host means IPv6; they are put back to keep the
    // host apart from the port.
    bool v6 = parts->host.find(':') != std::string::npos;
    std::string origin = parts->scheme + "://" + (v6 ? "[" + parts->host + "]" : parts->host);
    // A port that was written out is kept even if it is the scheme's default, so origins with and
    // without ":443" differ as text.
    if (parts->port != 0) origin += ":" + std::to_string(parts->port);
    return origin;
}

}  // namespace Velmora::Engine
