#pragma once

#include <functional>
#include <string_view>

namespace Velmora::Server {

// The server's log: one line per entry on stderr, with colour tags
// ("<color=lime>...</color>"). Callers never pass a token, a password, a code,
// a request body, a reply body or a query string.
class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Tests turn the log off to keep their output readable.
    static void SetEnabled(bool enabled);
    // Lines also go to `sink` while one is set (tests read what would be logged).
    static void SetSink(std::function<void(std::string_view line)> sink);
};

}  // namespace Velmora::Server
