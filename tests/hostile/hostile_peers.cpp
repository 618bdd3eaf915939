// Plays one hostile peer against a running server and prints what it measured:
//   velmora-hostile idle-sockets PORT [IDLE [FROM [REQUESTS]]]
//     keeps IDLE silent connections open from FROM (a loopback address, or "spread"
//     for one address each) and times REQUESTS real requests from 127.0.0.1 meanwhile,
//     10 ms apart.
//   velmora-hostile parallel-logins PORT [COUNT [same|distinct]]
//     COUNT log-ins at once, to one unknown address or one each.
//   velmora-hostile chunked-body PORT [MIB]
//     a chunked POST of MIB MiB; how much was sent before the answer, and when.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/idle_crowd.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A TCP connection to the server from `source`; -1 when it could not be made.
int Connect(const std::string& source, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int IdleSockets(int port, int idle, const std::string& from, int requests) {
    Velmora::Server::Testing::IdleCrowd crowd(port, idle, from);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<double> latencies;
    int failed = 0;
    std::map<std::string, int> failures;  // by status, or by the client's error
    auto start = Clock::now();
    for (int i = 0; i < requests; ++i) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(30, 0);
        client.set_read_timeout(30, 0);
        auto begin = Clock::now();
        auto reply = client.Get("/health", {{"Connection", "close"}});
        latencies.push_back(MillisecondsSince(begin));
        if (!reply || reply->status != 200) {
            ++failed;
            ++failures[reply ? std::to_string(reply->status) : httplib::to_string(reply.error())];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double total = MillisecondsSince(start);
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1,
                                                      static_cast<size_t>(q * latencies.size()))];
    };
    std::printf(
        "%d idle sockets kept open from %s (%d reopened after the server closed them)\n"
        "requests: %d, failed: %d, over %.1f s\nlatency ms: p50 %.1f  p99 %.1f  max %.1f\n",
        crowd.open(), from.c_str(), crowd.reopened(), requests, failed, total / 1000, at(0.5),
        at(0.99), latencies.empty() ? 0.0 : latencies.back());
    for (const auto& [failure, n] : failures)
        std::printf("  failed with %s: %d\n", failure.c_str(), n);
    return failed == 0 ? 0 : 1;
}

int ParallelLogins(int port, int count, bool distinct) {
    std::map<int, int> statuses;
    std::mutex mutex;
    std::vector<std::thread> attempts;
    // Every attempt is ready before any is sent, so they reach the server together.
    std::latch ready(count + 1);
    for (int i = 0; i < count; ++i) {
        attempts.emplace_back([&, i] {
            ready.arrive_and_wait();
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(120, 0);
            std::string email =
                distinct ? "nobody" + std::to_string(i) + "@example.com" : "nobody@example.com";
            std::string body = R"({"email":")" + email +
                               R"(","password":"Guess#0000","device_uid":"d)" + std::to_string(i) +
                               R"(","ip_address":"127.0.0.1"})";
            auto reply = client.Post("/accounts/login", body, "application/json");
            std::lock_guard lock(mutex);
            ++statuses[reply ? reply->status : 0];
        });
    }
    auto start = Clock::now();
    ready.arrive_and_wait();
    for (auto& attempt : attempts) attempt.join();
    std::printf("%d parallel log-ins (%s) in %.0f ms; statuses:", count,
                distinct ? "distinct addresses" : "one address", MillisecondsSince(start));
    for (auto [status, n] : statuses) std::printf(" %d x%d", status, n);
    std::printf("\n");
    return 0;
}

// Sends the body until the server answers or stops reading; returns the bytes sent.
size_t SendChunked(int fd, size_t body_bytes) {
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    size_t sent = 0;
    size_t offset = 0;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    while (sent < body_bytes) {
        pollfd entry{fd, POLLIN | POLLOUT, 0};
        if (::poll(&entry, 1, 60000) <= 0 || (entry.revents & (POLLIN | POLLHUP | POLLERR))) break;
        ssize_t n = ::send(fd, chunk.data() + offset, chunk.size() - offset, MSG_NOSIGNAL);
        if (n < 0) break;
        offset += static_cast<size_t>(n);
        if (offset == chunk.size()) {
            offset = 0;
            sent += 0x10000;
        }
    }
    if (sent >= body_bytes) ::send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
    return sent;
}

std::string ReadStatusLine(int fd, int patience_ms) {
    std::string reply;
    char buffer[4096];
    pollfd entry{fd, POLLIN, 0};
    while (reply.find("\r\n") == std::string::npos && ::poll(&entry, 1, patience_ms) > 0) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    return reply.substr(0, reply.find("\r\n"));
}

int ChunkedBody(int port, int mib) {
    int fd = Connect("127.0.0.2", port);
    if (fd < 0) return 1;
    std::string head =
        "POST /guests HTTP/1.1\r\nHost: velmora\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    auto start = Clock::now();
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    size_t sent = SendChunked(fd, static_cast<size_t>(mib) << 20);
    std::string status = ReadStatusLine(fd, 120000);
    double elapsed = MillisecondsSince(start);
    ::close(fd);
    std::printf(
        "chunked body of %d MiB: %.2f MiB sent before the answer, answer after %.0f ms: %s\n", mib,
        static_cast<double>(sent) / (1 << 20), elapsed,
        status.empty() ? "(none, connection closed)" : status.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: velmora-hostile idle-sockets PORT [IDLE [FROM|spread [REQUESTS]]]\n"
                 "       velmora-hostile parallel-logins PORT [COUNT [same|distinct]]\n"
                 "       velmora-hostile chunked-body PORT [MIB]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    auto arg = [&](size_t i, const std::string& fallback) {
        return i < args.size() ? args[i] : fallback;
    };
    try {
        int port = std::stoi(args[1]);
        if (args[0] == "idle-sockets") {
            return IdleSockets(port, std::stoi(arg(2, "200")), arg(3, "127.0.0.2"),
                               std::stoi(arg(4, "500")));
        }
        if (args[0] == "parallel-logins") {
            return ParallelLogins(port, std::stoi(arg(2, "64")), arg(3, "same") == "distinct");
        }
        if (args[0] == "chunked-body") return ChunkedBody(port, std::stoi(arg(2, "50")));
    } catch (const std::exception&) {
        std::fprintf(stderr, "velmora-hostile: numbers expected where the usage shows them\n");
    }
    return Usage();
}
