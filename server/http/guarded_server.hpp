#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>

#include "server/http/connection_limits.hpp"

namespace Velmora::Server {

// The HTTP server, with TLS when a certificate is given, serving each connection
// through a ConnectionStream under `limits` (keep-alive, deadlines, body cap and a
// cap on connections per peer address). Check is_valid() for the TLS files.
std::unique_ptr<httplib::Server> MakeGuardedServer(const ConnectionLimits& limits,
                                                   const std::filesystem::path& tls_cert = {},
                                                   const std::filesystem::path& tls_key = {});

}  // namespace Velmora::Server
