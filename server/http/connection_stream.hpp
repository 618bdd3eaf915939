#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <array>
#include <chrono>
#include <functional>

#include "server/http/connection_limits.hpp"

namespace Velmora::Server {

// One accepted connection as the HTTP parser reads it: a socket, or TLS over it,
// with a keep-alive wait, a read deadline and a byte budget per request, so that
// no request reads past its size cap (chunked bodies included) or its time.
class ConnectionStream final : public httplib::Stream {
  public:
    ConnectionStream(int socket, SSL* tls, const ConnectionLimits& limits);

    // Waits for the first byte of the next request; false when the peer closed or
    // stayed idle past the keep-alive time, or `serving` turned false.
    bool WaitForRequest(const std::function<bool()>& serving);
    // Starts the deadline and byte budget of the request about to be read.
    void BeginRequest();
    // The request ran past its byte budget; the connection cannot be read further.
    bool overran() const { return overran_; }
    // After an overrun: lets the refusal reach the peer before the socket closes,
    // discarding what it still sends for a moment.
    void DrainBeforeClose();

    // The connection this thread is serving a request on (null outside one).
    static const ConnectionStream* Current();
    class ServingScope {
      public:
        explicit ServingScope(const ConnectionStream& stream);
        ~ServingScope();
        ServingScope(const ServingScope&) = delete;
        ServingScope& operator=(const ServingScope&) = delete;
    };

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return socket_; }

  private:
    using Clock = std::chrono::steady_clock;
    bool WaitReadable(Clock::time_point until) const;
    Clock::time_point ReadUntil() const;
    ssize_t Receive(char* into, size_t size);

    int socket_;
    SSL* tls_;
    ConnectionLimits limits_;
    Clock::time_point deadline_ = Clock::time_point::max();
    size_t budget_ = 0;
    bool overran_ = false;
    std::array<char, 4096> buffer_{};
    size_t buffered_from_ = 0;
    size_t buffered_to_ = 0;
};

}  // namespace Velmora::Server
