/*
 * Covers what happens when the backend refuses connections: requests park in a shared waiter,
 * probes look for the host, and the requests are replayed once it answers. The tests switch
 * between a closed port and a live server to move the pipeline from one state to the other.
 */
#include "client/backend/pipeline/headless_reconnection_waiter.hpp"
#include "tests/client/backend/pipeline/pipeline_fixture.hpp"

namespace Velmora {
namespace {

using Testing::FaultServer;
using Testing::PipelineTest;
using Testing::RunFramesUntil;

TEST_F(PipelineTest, RefusedConnectionWaitsForTheBackendThenReplays) {
    HeadlessReconnectionWaiter waiter;
    DatabaseManager::SetReconnectionWaiter(&waiter);
    // Nothing listens on this port, so connecting is refused at once and does not run into the
    // time-out.
    const int port = FaultServer::ClosedPort();
    EnvironmentConfig::OverrideServerUrl("http://127.0.0.1:" + std::to_string(port));

    // Neither task is run to its end yet, so both are pending together when the waiter is counted.
    auto first = DatabaseManager::SendRequest("GET", "/guests/1", {}, false);
    auto second = DatabaseManager::SendRequest("GET", "/guests/2", {}, false);
    ASSERT_TRUE(RunFramesUntil([&] { return waiter.Waiting() == 2; }));
    // Unreachable: a few probe rounds go by and nothing is replayed.
    RunFramesUntil([] { return false; }, 1.5);
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(waiter.Waiting(), 2u) << "both requests share one wait";

    // The server comes up on the very port that refused before, so the waiting requests find it
    // without a change of address.
    FaultServer back(port);
    ASSERT_EQ(back.Port(), port);
    back.Script("GET", "/guests/1", {{200, R"({"id":1})"}});
    back.Script("GET", "/guests/2", {{200, R"({"id":2})"}});
    auto reply = Testing::RunToEnd(first);
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(reply.responseData, R"({"id":1})");
    EXPECT_TRUE(Testing::RunToEnd(second).success);
    EXPECT_EQ(back.Received("GET", "/guests/1").size(), 1u);
}

TEST_F(PipelineTest, ReachabilityIsTheBackendsHost) {
    auto reachable = BackendReachability::IsBackendReachable();
    EXPECT_TRUE(Testing::RunToEnd(reachable));
    EXPECT_TRUE(server.Received().empty()) << "a probe sends no request";

    // Drops what the first probe learned, so that the second answer is about the closed port.
    BackendReachability::Forget();
    EnvironmentConfig::OverrideServerUrl(
        "http://127.0.0.1:" + std::to_string(FaultServer::ClosedPort()) + "/prod");
    auto closed = BackendReachability::IsBackendReachable();
    EXPECT_FALSE(Testing::RunToEnd(closed));
}

}  // namespace
}  // namespace Velmora
