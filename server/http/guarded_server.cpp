/*
 * Takes over the library's per-connection step: a socket is admitted under the per-peer cap, goes
 * through a TLS handshake if the base is the TLS server, and then has its requests served in a
 * loop until it is closed. The connections of one server share `peers_`, and each marks itself
 * idle while waiting and busy while working, which decides whether it may be closed to make room.
 * MakeGuardedServer picks the base class and hands the same limits to the library's own settings.
 */
#include "server/http/guarded_server.hpp"

#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <type_traits>

#include "server/http/connection_stream.hpp"
#include "server/http/peer_connections.hpp"

namespace Velmora::Server {
namespace {

std::string PeerAddress(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char host[NI_MAXHOST] = "";
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
        // Peers whose address cannot be read all get the empty string, so under a cap they share
        // one allowance.
        return {};
    }
    return host;
}

// A plain-text refusal for a peer over its connection cap; best effort, never waits.
void RefuseBusyPeer(int socket) {
    // Built once, with Content-Length taken from the body, so the message can be edited without
    // touching the header.
    static const std::string body =
        R"({"state":false,"message":"Too many connections from this address. Please retry."})";
    static const std::string reply =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Connection: close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(socket, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// The library's server with its connection handling replaced by ours: the library
// still parses and routes each request, read through a ConnectionStream.
template <class Base>
class GuardedServer final : public Base {
  public:
    template <class... Arguments>
    explicit GuardedServer(const ConnectionLimits& limits, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...),
          limits_(limits),
          peers_(limits.max_per_peer) {}

  private:
    static constexpr bool kTls = std::is_same_v<Base, httplib::SSLServer>;

    bool process_and_close_socket(int socket) override {
        bool served = false;
        {
            // The inner block ends the admission before the socket is closed. Once closed, the
            // descriptor number can be given to a new connection, and an entry still in the list
            // would let MakeRoom shut down that unrelated one.
            PeerConnections::Admission admission(peers_, PeerAddress(socket), socket);
            if (!admission.admitted()) {
                // A TLS client expects a handshake and could not read a plain-text reply, so it is
                // just disconnected.
                if (!kTls) RefuseBusyPeer(socket);
            } else {
                served = ServeConnection(socket, admission);
            }
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }

    bool ServeConnection(int socket, PeerConnections::Admission& admission) {
        // Blocking reads and writes (the TLS handshake, long replies) give up as well.
        timeval timeout{limits_.read_timeout_seconds, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // A reply's head and body are two writes: the second must not wait on an ack.
        int noDelay = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        SSL* tls = nullptr;
        if constexpr (kTls) {
            // A silent connection gets no handshake, and no longer than an idle one.
            pollfd first_byte{socket, POLLIN, 0};
            // A result of 0 is a timeout and a negative one an error. Closing this connection for
            // room also wakes the poll, so a positive result alone does not prove that the client
            // sent something; MarkBusy tells the two apart.
            if (::poll(&first_byte, 1, limits_.keep_alive_ms) <= 0 || !admission.MarkBusy()) {
                return false;
            }
            tls = SSL_new(this->ssl_context());
            if (tls == nullptr) return false;
            SSL_set_fd(tls, socket);
            if (SSL_accept(tls) != 1) {
                // SSL_free leaves the descriptor open, because SSL_set_fd does not hand over its
                // ownership; process_and_close_socket closes it on every path.
                SSL_free(tls);
                return false;
            }
        }
        ConnectionStream stream(socket, tls, limits_);
        bool served = ServeRequests(stream, admission);
        if (tls != nullptr) {
            // The closing TLS message is sent only if the last request handled was served: OpenSSL
            // does not allow SSL_shutdown after a fatal error on the connection.
            if (served) SSL_shutdown(tls);
            SSL_free(tls);
        }
        return served;
    }

    bool ServeRequests(ConnectionStream& stream, PeerConnections::Admission& admission) {
        auto serving = [this] { return this->svr_sock_ != INVALID_SOCKET; };
        bool served = false;
        // Counts down so that the last permitted request is known in advance: with a limit of 3,
        // `left` runs 3, 2, 1, and at 1 process_request is told to close the connection after its
        // reply.
        for (size_t left = limits_.max_requests_per_connection; left > 0; --left) {
            admission.MarkIdle();
            // Idle must be set before the wait, or a quiet connection could not be closed in
            // favour of a new one. MarkBusy comes after it and returns false if that happened
            // meanwhile, when the socket is already shut down.
            if (!stream.WaitForRequest(serving) || !admission.MarkBusy()) break;
            stream.BeginRequest();
            bool closed = false;
            {
                ConnectionStream::ServingScope scope(stream);
                served = this->process_request(stream, left == 1, closed, nullptr);
            }
            if (!served || closed || stream.overran()) break;
        }
        // Closing a TCP socket with unread input can send a reset that destroys a reply still on
        // its way, so an overrun stream is drained first.
        if (stream.overran()) stream.DrainBeforeClose();
        return served;
    }

    ConnectionLimits limits_;
    PeerConnections peers_;
};

}  // namespace

std::unique_ptr<httplib::Server> MakeGuardedServer(const ConnectionLimits& limits,
                                                   const std::filesystem::path& tls_cert,
                                                   const std::filesystem::path& tls_key) {
    std::unique_ptr<httplib::Server> server;
    // One path is enough to choose TLS. A certificate without its key therefore gives a server
    // that fails is_valid(), not one that quietly speaks plain HTTP.
    if (tls_cert.empty() && tls_key.empty()) {
        server = std::make_unique<GuardedServer<httplib::Server>>(limits);
    } else {
        server = std::make_unique<GuardedServer<httplib::SSLServer>>(limits, tls_cert.c_str(),
                                                                     tls_key.c_str());
    }
    server->set_payload_max_length(limits.max_body_bytes);
    server->set_read_timeout(limits.read_timeout_seconds, 0);
    server->set_write_timeout(limits.read_timeout_seconds, 0);
    return server;
}

}  // namespace Velmora::Server
