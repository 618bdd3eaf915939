/*
 * Sends match saves to a scripted backend and checks when the result comes back as null. Each case
 * starts its own server, points the client at it and runs frames until the request is done.
 */
#include "client/core/session/match_requests.hpp"

#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

// The start-up recovery keeps its record while the save comes back absent, so only an
// answer (accepted or refused) may come back as a record.
TEST(MatchRequestsTest, RecoverySaveIsAbsentUnlessTheBackendAnswered) {
    struct Case {
        const char* label;
        Testing::ScriptedReply reply;
        bool present;
    };
    // The 500 reply has a readable body just like the 404, so it is the status that makes the
    // result absent.
    const Case cases[] = {
        {"accepted", {200, R"({"state":true,"new_level":2})"}, true},
        {"refused", {404, R"({"state":false,"message":"This match was not found."})"}, true},
        {"server failure", {500, R"({"state":false})"}, false},
        {"connection dropped", {200, "{}", 0, true}, false},
    };
    Testing::ClientTestLoop loop;
    auto account = std::make_shared<Account>();
    account->id = 31;
    account->IsGuestAccount = true;
    AccountManager::Instance().CurrentAccount = account;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new server with its own script, so the URL has to be overridden again
        // inside the loop.
        Testing::FaultServer backend;
        backend.Script("POST", "/guests/31/matches/save", {c.reply});
        EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
        auto save = MatchRequests::SaveMatch(31, 7, 1200, 95.5f, std::nullopt);
        ASSERT_TRUE(loop.RunUntil([&] { return save.IsDone(); }));
        EXPECT_EQ(save.Result() != nullptr, c.present);
    }
    // The URL override and the account are shared by the whole process and would reach later
    // tests.
    EnvironmentConfig::OverrideServerUrl(std::nullopt);
    AccountManager::Instance().Reset();
}

}  // namespace
}  // namespace Velmora
