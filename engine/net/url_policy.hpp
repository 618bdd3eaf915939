#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

// The parts of an absolute http(s) URL that the client's checks need.
struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // without brackets for IPv6
    int port = 0;        // 0 when the URL gives none
    std::string path;    // from the first '/' after the authority; may be empty
};

// Which addresses the client may talk to: HTTPS anywhere, plain HTTP only to a
// loopback host (the local server), so tokens never cross a network in the clear.
class UrlPolicy {
  public:
    static std::optional<UrlParts> Parse(std::string_view url);
    // "localhost", 127.0.0.0/8 and ::1.
    static bool IsLoopbackHost(std::string_view host);
    // Empty when the URL may be used; otherwise the reason it is refused.
    static std::optional<std::string> Refusal(std::string_view url);
    // scheme://host[:port] of a URL, or empty when it does not parse.
    static std::string Origin(std::string_view url);
};

}  // namespace Velmora::Engine
