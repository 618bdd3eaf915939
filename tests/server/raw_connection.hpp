#pragma once

#include <chrono>
#include <string>

namespace Velmora::Server::Testing {

// A TCP connection from a chosen loopback address (every 127.x.y.z is this machine),
// so one test plays several peers, speaking raw bytes where an HTTP client would not.
class RawConnection {
  public:
    RawConnection(const char* source, int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }
    bool Send(const std::string& text);
    // What the server sent until it closed or `patience` passed; its status line first.
    std::string Reply(std::chrono::milliseconds patience);
    // True when the server closed the connection within `patience`.
    bool ClosedByServer(std::chrono::milliseconds patience);

  private:
    int fd_;
    bool connected_ = false;
    bool closed_by_server_ = false;
};

}  // namespace Velmora::Server::Testing
