/*
 * Tests the HTTP client against a real local server that follows a script, covering replies,
 * failures, cancelling and many requests at once. Start only sets a request going; its completion
 * runs on the test's own thread when the test calls Pump, or inside Cancel. Most tests go through
 * Exchange, which starts one request, pumps until nothing is in flight and returns the response.
 * The server keeps what it received, so both ends of an exchange can be checked.
 */
#include "engine/net/http_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log/log.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora::Engine {
namespace {

using Testing::FaultServer;
using Testing::ScriptedReply;

// Pumps until every started request has ended (the cap only stops a broken test from hanging).
void PumpUntilIdle(HttpClient& client) {
    auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The client makes progress only through Pump, so the loop must keep calling it; the short
    // sleep keeps it from using a whole core. When the cap runs out it returns quietly, and the
    // caller's own checks have to notice.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < cap) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

HttpRequest Make(std::string method, std::string url, std::optional<std::string> body = {},
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

HttpResponse Exchange(HttpClient& client, HttpRequest request) {
    // Filled in as a failure first, so that a completion that never runs shows up as an error with
    // a clear message and not as an empty response.
    HttpResponse result;
    result.error = HttpError::Other;
    result.errorMessage = "completion never ran";
    client.Start(std::move(request), [&](HttpResponse response) { result = std::move(response); });
    PumpUntilIdle(client);
    return result;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // The stderr switch is global to Log, so it is turned on again for tests that run after this
    // one.
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Declared before the client on purpose or not, the order matters: members are destroyed in
    // reverse, so the client goes first, while the server it may still be talking to exists.
    FaultServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReadsTheReply) {
    // Status 201 also shows that IsSuccess accepts more than a plain 200.
    server.Script("PUT", "/things/7", {{201, R"({"state":true})"}});
    auto response = Exchange(client, Make("PUT", server.BaseUrl() + "/things/7", R"({"a":1})",
                                          {{"accept", "application/json"},
                                           {"access_token", "t0k"},
                                           {"Content-Type", "application/json"}}));

    ASSERT_TRUE(response.HasReply()) << response.errorMessage;
    EXPECT_EQ(response.status, 201);
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.body, R"({"state":true})");
    auto received = server.Received("PUT", "/things/7");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, R"({"a":1})");
    EXPECT_EQ(received[0].Header("accept"), "application/json");
    EXPECT_EQ(received[0].Header("access_token"), "t0k");
    // An Expect header would ask the server for a go-ahead before the body is sent, which costs an
    // extra round trip.
    EXPECT_FALSE(received[0].HasHeader("expect"));
}

TEST_F(HttpClientTest, GetHasNoBodyAndDeleteCanCarryOne) {
    server.Script("GET", "/a", {{200, "plain text"}});
    server.Script("DELETE", "/b", {{200, "{}"}});
    auto get = Exchange(client, Make("GET", server.BaseUrl() + "/a"));
    EXPECT_EQ(get.body, "plain text");
    auto del = Exchange(client, Make("DELETE", server.BaseUrl() + "/b", R"({"x":null})"));
    EXPECT_TRUE(del.IsSuccess());
    EXPECT_EQ(server.Received("GET", "/a").at(0).body, "");
    // A GET may leave out content-length or send it as 0; only a length other than 0 fails.
    EXPECT_FALSE(server.Received("GET", "/a").at(0).HasHeader("content-length") &&
                 server.Received("GET", "/a").at(0).Header("content-length") != "0");
    EXPECT_EQ(server.Received("DELETE", "/b").at(0).body, R"({"x":null})");
}

// HasReply tells whether the server answered at all and IsSuccess whether the answer was good. A
// 500 is an answer, so its status and body must come through.
TEST_F(HttpClientTest, FailingStatusIsAReplyNotAnError) {
    server.Script("GET", "/broken", {{500, R"({"message":"boom"})"}});
    auto response = Exchange(client, Make("GET", server.BaseUrl() + "/broken"));
    EXPECT_TRUE(response.HasReply());
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, R"({"message":"boom"})");
}

TEST_F(HttpClientTest, FaultsBecomeErrorClasses) {
    // The reply waits 1 s while the time-out case below allows only 0.2 s. The other cases get 15
    // s, so that they end by their own fault and not by the clock.
    ScriptedReply slow{200, "{}", 1.0};
    ScriptedReply dropped;
    dropped.dropConnection = true;
    server.Script("GET", "/slow", {slow});
    server.Script("GET", "/dropped", {dropped});
    struct Case {
        const char* label;
        std::string url;
        double timeout;
        HttpError expected;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(FaultServer::ClosedPort()) + "/x", 15,
         HttpError::Connection},
        {"time-out", server.BaseUrl() + "/slow", 0.2, HttpError::Timeout},
        {"dropped", server.BaseUrl() + "/dropped", 15, HttpError::Connection},
        {"plain http to a remote host", "http://example.org/x", 15, HttpError::Other},
        {"not a URL", "no-scheme", 15, HttpError::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HttpRequest request = Make("GET", c.url);
        request.timeoutSeconds = c.timeout;
        auto response = Exchange(client, request);
        EXPECT_EQ(response.error, c.expected) << response.errorMessage;
        EXPECT_FALSE(response.HasReply());
        EXPECT_FALSE(response.errorMessage.empty());
    }
    // Nothing asked for under /x may arrive here, neither the request to the closed port nor the
    // one to the remote host.
    EXPECT_EQ(server.Received("GET", "/x").size(), 0u);
}

TEST_F(HttpClientTest, CancelRunsTheCompletionAbandonDoesNot) {
    // The half-second delay keeps both requests unanswered while they are cancelled and abandoned.
    server.Script("GET", "/slow", {{200, "{}", 0.5}});
    std::optional<HttpResponse> cancelled;
    bool abandonedRan = false;
    auto first = client.Start(Make("GET", server.BaseUrl() + "/slow"),
                              [&](HttpResponse response) { cancelled = std::move(response); });
    auto second = client.Start(Make("GET", server.BaseUrl() + "/slow"),
                               [&](HttpResponse) { abandonedRan = true; });
    client.Pump();
    client.Cancel(first);
    client.Abandon(second);
    // Checked with no Pump in between, because Cancel runs the completion before it returns.
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->error, HttpError::Cancelled);
    EXPECT_EQ(client.InFlight(), 0u);
    PumpUntilIdle(client);
    EXPECT_FALSE(abandonedRan);
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllEnd) {
    // The server sends back each request's own number, so a reply handed to the wrong completion
    // shows as a mismatch.
    server.Handle("GET", "/echo", [](const Testing::ReceivedRequest& request) {
        return ScriptedReply{200, request.Header("x-n")};
    });
    std::vector<std::string> bodies(24);
    for (int i = 0; i < 24; ++i) {
        client.Start(Make("GET", server.BaseUrl() + "/echo", {}, {{"x-n", std::to_string(i)}}),
                     [&bodies, i](HttpResponse response) { bodies[i] = response.body; });
    }
    PumpUntilIdle(client);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
}

// A loop that only waits on a slow reply sleeps until the socket stirs instead of pumping
// round and round; with nothing in flight the wait returns at once.
TEST_F(HttpClientTest, WaitingForActivityBlocksUntilTheReplyStirs) {
    client.WaitForActivity(std::chrono::seconds(30));  // nothing in flight: no wait
    server.Script("GET", "/slow", {{200, "late", 0.3}});
    std::string body;
    client.Start(Make("GET", server.BaseUrl() + "/slow"),
                 [&body](HttpResponse response) { body = response.body; });
    int wakeUps = 0;
    while (client.InFlight() > 0 && wakeUps < 1000) {
        // The limit of 5 s is far longer than the 0.3 s delay, so it is the socket and not the
        // limit that should end the wait.
        client.WaitForActivity(std::chrono::seconds(5));
        client.Pump();
        ++wakeUps;
    }
    EXPECT_EQ(body, "late");
    // Polling once a millisecond would take about 300 turns for a 0.3 s delay. Fewer than 30
    // leaves room for the few wake-ups of connecting and reading.
    EXPECT_LT(wakeUps, 30) << "a wait that does not block spins through the delay";
}

TEST_F(HttpClientTest, CompletionsMayStartTheNextRequest) {
    server.Script("GET", "/one", {{200, "1"}});
    server.Script("GET", "/two", {{200, "2"}});
    std::string last;
    // The second Start runs inside Pump, while the client is still delivering the first
    // completion. The new request must count as in flight by the time Pump returns, or
    // PumpUntilIdle would stop before /two is answered.
    client.Start(Make("GET", server.BaseUrl() + "/one"), [&](HttpResponse) {
        client.Start(Make("GET", server.BaseUrl() + "/two"),
                     [&](HttpResponse response) { last = response.body; });
    });
    PumpUntilIdle(client);
    EXPECT_EQ(last, "2");
}

}  // namespace
}  // namespace Velmora::Engine
