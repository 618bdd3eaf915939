#pragma once

#include <optional>
#include <string>

namespace Velmora {

// What one request through the pipeline ended with.
struct Response {
    // The final status was 2xx.
    bool success = false;
    // The reply body as received; empty when no reply was read, absent when the
    // request ended without a usable reply (a failed token renewal, a refused address).
    std::optional<std::string> responseData;
    // The final HTTP status, 0 when none came (for log lines).
    long status = 0;
};

}  // namespace Velmora
