/*
 * Chooses between the socket's peer address and the one forwarded by the configured proxy.
 */
#include "server/http/client_address.hpp"

#include <arpa/inet.h>

namespace Velmora::Server {
namespace {

bool IsAddress(const std::string& text) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

}  // namespace

ClientAddress::ClientAddress(std::string trusted_proxy)
    : trusted_proxy_(std::move(trusted_proxy)) {}

std::string ClientAddress::Of(const httplib::Request& request) const {
    if (trusted_proxy_.empty() || request.remote_addr != trusted_proxy_) {
        return request.remote_addr;
    }
    std::string forwarded = request.get_header_value("X-Real-IP");
    // A missing header reads as an empty string, which parses as neither IPv4 nor IPv6, so the
    // socket's address is used.
    return IsAddress(forwarded) ? forwarded : request.remote_addr;
}

}  // namespace Velmora::Server
