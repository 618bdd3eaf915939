#pragma once

#include <cstddef>

namespace Velmora::Server {

// What one connection may hold of the server. Each connection has a request thread
// to itself while it is open, so idle and slow connections are cut short here;
// slower senders than these limits allow are the reverse proxy's to absorb.
struct ConnectionLimits {
    // Wait for the next request on an open connection (the first one included).
    int keep_alive_ms = 2000;
    // Longest silence while a request is being read, and the write time-out.
    int read_timeout_seconds = 10;
    // Time to read one whole request, head and body, however it trickles in.
    int request_seconds = 30;
    // Connections open at once from one address; 0: no cap (behind a proxy).
    int max_per_peer = 64;
    size_t max_body_bytes = 1 << 20;
    size_t max_requests_per_connection = 100;
};

}  // namespace Velmora::Server
