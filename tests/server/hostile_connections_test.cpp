#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/http/velmora_server.hpp"
#include "server/support/log.hpp"
#include "tests/server/raw_connection.hpp"

namespace Velmora::Server::Testing {
namespace {

using namespace std::chrono_literals;

class HostileConnections : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEnabled(false);
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-hostile-test-" + std::to_string(seed()) + std::to_string(seed()));
        options_.port = 0;
        options_.database = folder_ / "server.db";
        options_.sweep_seconds = 0;
        options_.settings.password_cost = Crypto::PasswordCost::Minimum();
    }
    void TearDown() override {
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void Start() {
        server_ = std::make_unique<VelmoraServer>(options_);
        server_->Start();
    }
    // A request of the test's own client, from 127.0.0.1, with time-outs far above
    // what a served request takes.
    int HealthStatus() {
        httplib::Client client("127.0.0.1", server_->port());
        client.set_connection_timeout(10, 0);
        client.set_read_timeout(10, 0);
        auto reply = client.Get("/health");
        return reply ? reply->status : 0;
    }
    std::vector<std::unique_ptr<RawConnection>> OpenIdle(const char* source, int count) {
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < count; ++i) {
            idle.push_back(std::make_unique<RawConnection>(source, server_->port()));
            EXPECT_TRUE(idle.back()->connected());
        }
        return idle;
    }

    std::filesystem::path folder_;
    ServerOptions options_;
    std::unique_ptr<VelmoraServer> server_;
};

TEST_F(HostileConnections, RequestsAreAnsweredWhileTwoHundredIdleSocketsAreOpen) {
    Start();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (const char* peer : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (auto& connection : OpenIdle(peer, 50)) idle.push_back(std::move(connection));
    }
    std::this_thread::sleep_for(100ms);  // every idle socket has been taken up
    for (int i = 0; i < 5; ++i) EXPECT_EQ(HealthStatus(), 200) << "request " << i;
}

TEST_F(HostileConnections, APeerAtItsCapMakesRoomByClosingItsOwnOldestIdleConnection) {
    options_.connections.max_per_peer = 8;
    Start();
    auto idle = OpenIdle("127.0.0.2", 8);
    std::this_thread::sleep_for(100ms);
    RawConnection newer("127.0.0.2", server_->port());
    ASSERT_TRUE(newer.Send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(newer.Reply(5000ms).rfind("HTTP/1.1 200", 0), 0u);
    int closed = 0;
    for (auto& connection : idle) closed += connection->ClosedByServer(0ms) ? 1 : 0;
    EXPECT_EQ(closed, 1);
}

TEST_F(HostileConnections, APeerWhoseConnectionsAreAllBusyIsRefusedAtOnceWhileOthersAreServed) {
    options_.connections.max_per_peer = 8;
    Start();
    auto busy = OpenIdle("127.0.0.2", 8);
    for (auto& connection : busy) ASSERT_TRUE(connection->Send("GET /health HTTP/1.1\r\n"));
    std::this_thread::sleep_for(100ms);
    RawConnection over("127.0.0.2", server_->port());
    std::string refusal = over.Reply(5000ms);
    EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("Too many connections"), std::string::npos);
    EXPECT_EQ(HealthStatus(), 200);
    // Its places come back as its connections close.
    busy.clear();
    std::this_thread::sleep_for(200ms);
    RawConnection later("127.0.0.2", server_->port());
    ASSERT_TRUE(later.Send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(later.Reply(5000ms).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HostileConnections, ASlowSenderIsCutOffAtTheRequestDeadline) {
    options_.connections.request_seconds = 1;
    Start();
    RawConnection slow("127.0.0.2", server_->port());
    std::string request = "GET /health HTTP/1.1\r\nHost: x\r\nX-Pad: ";
    bool cut = false;
    // One byte every 100 ms, well inside the silence allowed, never finishing the head.
    for (int i = 0; i < 100 && !cut; ++i) {
        cut = !slow.Send(i < static_cast<int>(request.size()) ? request.substr(i, 1) : "a") ||
              slow.ClosedByServer(100ms);
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(HealthStatus(), 200);
}

TEST_F(HostileConnections, AChunkedBodyPastTheCapIsRefusedWith413WhileItIsSent) {
    Start();
    RawConnection sender("127.0.0.2", server_->port());
    ASSERT_TRUE(
        sender.Send("POST /guests HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                    "Transfer-Encoding: chunked\r\n\r\n"));
    ::fcntl(sender.fd(), F_SETFL, O_NONBLOCK);
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    size_t sent = 0;
    size_t offset = 0;
    constexpr size_t kBody = 50u << 20;
    while (sent < kBody) {
        pollfd entry{sender.fd(), POLLIN | POLLOUT, 0};
        ASSERT_GT(::poll(&entry, 1, 30000), 0) << "the server neither read nor answered";
        if (entry.revents & (POLLIN | POLLHUP | POLLERR)) break;
        ssize_t n = ::send(sender.fd(), chunk.data() + offset, chunk.size() - offset, MSG_NOSIGNAL);
        if (n < 0) break;
        offset += static_cast<size_t>(n);
        if (offset == chunk.size()) {
            offset = 0;
            sent += 0x10000;
        }
    }
    EXPECT_LT(sent, kBody) << "the whole body was read before an answer";
    std::string reply = sender.Reply(10000ms);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find("too large"), std::string::npos);
    EXPECT_EQ(HealthStatus(), 200);
}

}  // namespace
}  // namespace Velmora::Server::Testing
