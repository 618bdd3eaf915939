#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"
#include "tests/server/idle_crowd.hpp"

namespace Velmora::Testing {
namespace {

// The headless client's whole start-up against a real server process that 200
// silent sockets keep busy all along: half from another address, half from the
// client's own, past its cap, so the client's connections take the idle ones' places.
TEST(HostileEndToEnd, AClientStartsUpWhileTwoHundredIdleSocketsAreKeptOpen) {
    auto folder = FreshFolder("idle-sockets");
    ServerProcess server(folder / "server");
    ASSERT_TRUE(server.Started()) << ReadText(folder / "server" / "server.err");
    std::vector<std::unique_ptr<Server::Testing::IdleCrowd>> crowds;
    for (const char* peer : {"127.0.0.1", "127.0.0.2"}) {
        crowds.push_back(std::make_unique<Server::Testing::IdleCrowd>(server.Port(), 100, peer));
    }
    ClientRun run = RunClient(folder / "client",
                              {"--quit-when-ready", "--timeout", "40", "--location", "48.85,2.35",
                               "--server", server.Url(), "--geocoder", server.Url() + "/reverse"});
    int idle = 0;
    for (auto& crowd : crowds) idle += crowd->open();
    EXPECT_EQ(idle, 200);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.log;
    EXPECT_TRUE(run.ready.is_object()) << run.out;
}

}  // namespace
}  // namespace Velmora::Testing
