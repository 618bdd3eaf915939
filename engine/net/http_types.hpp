#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Engine {

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;  // sent as is; the caller sets its content type
    double timeoutSeconds = 15.0;     // the whole exchange, on the OS clock
    // Only open the connection (TCP, and TLS for https), then end with status 0:
    // a reachability probe that never blocks a frame, name lookup included.
    bool connectOnly = false;
};

enum class HttpError {
    None,        // a reply came (whatever its status)
    Connection,  // no connection, refused, reset, TLS failure, nothing received
    Timeout,
    Cancelled,
    Other,  // refused address, bad URL, out of memory...
};

struct HttpResponse {
    long status = 0;
    std::string body;  // the whole reply body as text
    HttpError error = HttpError::None;
    std::string errorMessage;

    bool HasReply() const { return error == HttpError::None; }
    bool IsSuccess() const { return HasReply() && status >= 200 && status <= 299; }
};

}  // namespace Velmora::Engine
