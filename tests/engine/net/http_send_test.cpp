/*
 * Exercises requests on the main HttpClient against a scripted FaultServer: when a waiting
 * coroutine resumes, how failures come back and what stopping an owner does. The tests start a
 * request, then turn the loop through RunFramesUntil or RunToEnd, which pump the client and run
 * the scheduler's phases. Client and scheduler are reached through Main() and outlive a single
 * test, so the fixture clears the scheduler afterwards.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/net/fault_server.hpp"
#include "tests/engine/net/test_loop.hpp"

namespace Velmora::Engine {
namespace {

using Testing::FaultServer;
using Testing::RunFramesUntil;
using Testing::RunToEnd;

// Coroutines take what they use as parameters: a capturing lambda would leave its
// captures behind when the lambda object dies at its first suspension.
Task<std::string> FetchBody(std::string url, const bool* pumping, bool* resumedInsidePump) {
    auto reply = co_await HttpClient::Main().Get(std::move(url));
    *resumedInsidePump = *pumping;
    co_return reply.body;
}

Task<> FetchThenMark(std::string url, bool* resumed) {
    co_await HttpClient::Main().Get(std::move(url));
    *resumed = true;
}

class HttpSendTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // Runs before the server member is destroyed, so leftover waiters are cleared while the server
    // still exists.
    void TearDown() override {
        Scheduler::Main().Clear();
        Log::SetStderrEnabled(true);
    }
    FaultServer server;
};

TEST_F(HttpSendTest, AwaitingCoroutineResumesFromTheFramePhase) {
    server.Script("GET", "/hello", {{200, "hi"}});
    bool resumedInsidePump = false;
    bool pumping = false;
    auto task = FetchBody(server.BaseUrl() + "/hello", &pumping, &resumedInsidePump);
    // Pump alone completes the transfer but never resumes the coroutine.
    RunFramesUntil([&] {
        // The flag is true only while this Pump runs; a coroutine resumed inside it would copy
        // true into resumedInsidePump.
        pumping = true;
        HttpClient::Main().Pump();
        pumping = false;
        return HttpClient::Main().InFlight() == 0;
    });
    EXPECT_EQ(RunToEnd(task), "hi");
    EXPECT_FALSE(resumedInsidePump);
}

TEST_F(HttpSendTest, RefusedAddressCompletesWithoutAFrame) {
    auto task = HttpClient::Main().Get("http://example.org/");
    // No frame has run yet, so the refusal must end the task within the Get call itself.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result().error, HttpError::Other);
}

TEST_F(HttpSendTest, StoppedOwnerDropsItsTransfer) {
    server.Script("GET", "/slow", {{200, "late", 0.3}});
    Lifetime owner;
    bool resumed = false;
    Scheduler::Main().Spawn(FetchThenMark(server.BaseUrl() + "/slow", &resumed), owner);
    // Holds without a frame in between: Spawn has already run the coroutine up to its co_await.
    EXPECT_EQ(HttpClient::Main().InFlight(), 1u);
    Scheduler::Main().StopAll(owner);
    EXPECT_EQ(HttpClient::Main().InFlight(), 0u);
    // The predicate never holds, so frames run for the whole half second and a late resumption
    // would show.
    RunFramesUntil([] { return false; }, 0.5);
    EXPECT_FALSE(resumed);
}

TEST_F(HttpSendTest, ConnectOnlyProbesReachability) {
    HttpRequest probe;
    probe.url = server.BaseUrl();
    probe.connectOnly = true;
    auto reachable = HttpClient::Main().Send(probe);
    EXPECT_TRUE(RunToEnd(reachable).HasReply());
    EXPECT_TRUE(server.Received().empty()) << "a probe sends no request";

    probe.url = "http://127.0.0.1:" + std::to_string(FaultServer::ClosedPort());
    auto closed = HttpClient::Main().Send(probe);
    EXPECT_EQ(RunToEnd(closed).error, HttpError::Connection);
}

}  // namespace
}  // namespace Velmora::Engine
