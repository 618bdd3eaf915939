/*
 * Feeds the HTTP parser from a plain or TLS socket through a small buffer, while limiting the time
 * and bytes of a request. For each request, WaitForRequest comes first, then BeginRequest, then
 * the reads; the byte budget starts at zero, so reading without BeginRequest counts as an overrun.
 * ServingScope publishes the stream to code on the same thread through Current.
 */
#include "server/http/connection_stream.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace Velmora::Server {
namespace {

thread_local const ConnectionStream* current_stream = nullptr;

// Room for the request line, headers and chunk framing on top of the body cap.
constexpr size_t kHeadBytes = 64 * 1024;
// Longest wait before WaitForRequest asks again whether the server is still serving.
constexpr int kWaitSliceMs = 100;

void NumericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    // Numeric flags avoid a name lookup. On failure, ip and port keep the values they came with.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, SSL* tls, const ConnectionLimits& limits)
    : socket_(socket), tls_(tls), limits_(limits) {}

const ConnectionStream* ConnectionStream::Current() {
    return current_stream;
}

ConnectionStream::ServingScope::ServingScope(const ConnectionStream& stream) {
    current_stream = &stream;
}

ConnectionStream::ServingScope::~ServingScope() {
    // Clears the pointer instead of restoring an earlier one, so scopes must not be nested on one
    // thread.
    current_stream = nullptr;
}

bool ConnectionStream::WaitForRequest(const std::function<bool()>& serving) {
    auto until = Clock::now() + std::chrono::milliseconds(limits_.keep_alive_ms);
    while (serving()) {
        auto slice = std::min(until, Clock::now() + std::chrono::milliseconds(kWaitSliceMs));
        if (WaitReadable(slice)) return true;
        if (Clock::now() >= until) return false;
    }
    return false;
}

void ConnectionStream::BeginRequest() {
    deadline_ = Clock::now() + std::chrono::seconds(limits_.request_seconds);
    // With the default limits this is 1048576 + 65536 = 1114112 bytes. Bytes are charged when
    // handed to the parser, so any left in the buffer count towards the next request.
    budget_ = limits_.max_body_bytes + kHeadBytes;
}

void ConnectionStream::DrainBeforeClose() {
    // Closing a socket with unread input can make TCP reset the connection and lose the reply. For
    // plain sockets the write side is therefore ended first and further input is discarded.
    if (tls_ != nullptr) return;
    ::shutdown(socket_, SHUT_WR);
    auto until = Clock::now() + std::chrono::seconds(1);
    char sink[16384];
    while (WaitReadable(until) && ::recv(socket_, sink, sizeof sink, 0) > 0) {
    }
}

ConnectionStream::Clock::time_point ConnectionStream::ReadUntil() const {
    // The earlier limit wins: 25 seconds into a 30 second request, a read waits at most 5 seconds,
    // not 10.
    return std::min(deadline_, Clock::now() + std::chrono::seconds(limits_.read_timeout_seconds));
}

bool ConnectionStream::WaitReadable(Clock::time_point until) const {
    // Poll sees only the socket, so bytes already buffered here or decrypted by TLS must be
    // checked first, or the wait could time out with data at hand.
    if (buffered_from_ < buffered_to_) return true;
    if (tls_ != nullptr && SSL_pending(tls_) > 0) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd entry{socket_, POLLIN, 0};
    // A time already past gives 0, an immediate check; a negative value would make poll wait
    // without limit.
    return ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) > 0;
}

bool ConnectionStream::is_readable() const {
    return WaitReadable(ReadUntil());
}

bool ConnectionStream::is_writable() const {
    pollfd entry{socket_, POLLOUT, 0};
    return ::poll(&entry, 1, limits_.read_timeout_seconds * 1000) > 0;
}

ssize_t ConnectionStream::Receive(char* into, size_t size) {
    if (tls_ != nullptr) {
        int n = SSL_read(tls_, into, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        // A TLS close and a TLS error both become -1, while a plain socket returns 0 when the peer
        // closes.
        return n > 0 ? n : -1;
    }
    return ::recv(socket_, into, size, 0);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (overran_) return -1;
    if (buffered_from_ == buffered_to_) {
        if (!WaitReadable(ReadUntil())) return -1;
        ssize_t n = Receive(buffer_.data(), buffer_.size());
        if (n <= 0) return n;
        buffered_from_ = 0;
        buffered_to_ = static_cast<size_t>(n);
    }
    // Tested only once more bytes are at hand, so a request that ends exactly on its budget is not
    // an overrun.
    if (budget_ == 0) {
        overran_ = true;
        return -1;
    }
    size_t n = std::min({size, buffered_to_ - buffered_from_, budget_});
    std::memcpy(ptr, buffer_.data() + buffered_from_, n);
    buffered_from_ += n;
    budget_ -= n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (tls_ != nullptr) {
        int n = SSL_write(tls_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return n > 0 ? n : -1;
    }
    if (!is_writable()) return -1;
    // May send fewer bytes than asked and returns the count. The flag turns a write to a closed
    // peer into an error instead of a SIGPIPE signal.
    return ::send(socket_, ptr, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NumericAddress(address, length, ip, port);
    }
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NumericAddress(address, length, ip, port);
    }
}

}  // namespace Velmora::Server
