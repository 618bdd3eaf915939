#pragma once

#include <httplib.h>

#include <string>

namespace Velmora::Server {

// The address a request came from. Behind the reverse proxy every socket is the proxy's, so
// its X-Real-IP header names the client; that header is believed only on a connection from
// the configured proxy address, since anyone else could send it.
class ClientAddress {
  public:
    explicit ClientAddress(std::string trusted_proxy = "");

    std::string Of(const httplib::Request& request) const;

  private:
    std::string trusted_proxy_;
};

}  // namespace Velmora::Server
