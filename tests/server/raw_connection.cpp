/*
 * Opens a plain IPv4 socket bound to a chosen source address, and sends and reads bytes under a
 * time limit. Reply does the reading and notes when the peer closes; ClosedByServer runs it for
 * that note alone.
 */
#include "tests/server/raw_connection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Velmora::Server::Testing {

RawConnection::RawConnection(const char* source, int port)
    : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // The bind has to come before the connect, which would otherwise choose the source address
    // itself.
    connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
}

RawConnection::~RawConnection() {
    ::close(fd_);
}

bool RawConnection::Send(const std::string& text) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of ending the process
    // with SIGPIPE. A partial send counts as failure.
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

std::string RawConnection::Reply(std::chrono::milliseconds patience) {
    std::string reply;
    auto until = std::chrono::steady_clock::now() + patience;
    char buffer[4096];
    // Polls at least once, so no patience at all still sees a close that happened.
    do {
        pollfd entry{fd_, POLLIN, 0};
        // Waits at most 50 ms a turn, so the deadline is looked at often; continue goes to the
        // loop condition, not past it.
        if (::poll(&entry, 1, reply.empty() && patience.count() == 0 ? 0 : 50) <= 0) continue;
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed.
        if (n <= 0) {
            closed_by_server_ = true;
        } else {
            reply.append(buffer, static_cast<size_t>(n));
        }
    } while (!closed_by_server_ && std::chrono::steady_clock::now() < until);
    return reply;
}

bool RawConnection::ClosedByServer(std::chrono::milliseconds patience) {
    // The bytes read here are dropped, so a later Reply will not return them.
    Reply(patience);
    return closed_by_server_;
}

}  // namespace Velmora::Server::Testing
