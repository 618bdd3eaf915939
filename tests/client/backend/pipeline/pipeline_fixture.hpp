/*
 * Points the request pipeline at a local scripted server and lends it credentials that renew
 * through that same pipeline. SetUp installs addresses, device uid, time-out and credentials in
 * process-wide settings, a test then scripts its replies and runs tasks to their end, and TearDown
 * takes the borrowed pointers back before the members are destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/backend/pipeline/session_credentials.hpp"
#include "client/backend/records/records.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/net/fault_server.hpp"
#include "tests/engine/net/test_loop.hpp"

namespace Velmora::Testing {

// Credentials that renew through the pipeline itself, as the account service does.
class RenewingCredentials : public SessionCredentials {
  public:
    std::optional<std::string> token = "old-token";
    std::optional<std::string> guest = "guest-secret";
    int renewals = 0;

    std::optional<std::string> CurrentAccessToken() const override { return token; }
    std::optional<std::string> CurrentGuestToken() const override { return guest; }
    Engine::Task<bool> RenewAccessToken() override {
        // Counted before the request goes out, so a renewal that fails is counted too.
        ++renewals;
        // Named, not a temporary: temporaries bound inside a co_await expression are
        // not safe across the suspension with this compiler.
        RefreshTokenBody body{"refresh", token};
        auto reply = co_await DAOBase::SendRequestWith<Ref<StandardRefreshToken>>(
            "POST", "/accounts/-1/refresh-token", body, false, RequestKind::TokenRenewal);
        // A null reply, a missing auth part or an absent access token each end the renewal, and
        // the old token stays in place.
        if (!reply || !reply->auth || !reply->auth->access_token) co_return false;
        token = reply->auth->access_token;
        co_return true;
    }
};

class PipelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        EnvironmentConfig::OverrideServerUrl(server.BaseUrl());
        DatabaseManager::SetIpEchoUrl(server.BaseUrl() + "/ip");
        DatabaseManager::SetDeviceUid("device-1");
        // Short enough that a scripted delay of 1.5 seconds runs into the time-out.
        DatabaseManager::SetAttemptTimeout(0.5);
        DatabaseManager::SetCredentials(&credentials);
        BackendReachability::Forget();
        // Default answer for address lookups; a test can script the route again to replace it. The
        // trailing newline lets tests see where the text is trimmed.
        server.Script("GET", "/ip", {{200, "203.0.113.7\n", 0, false, "text/plain"}});
    }
    void TearDown() override {
        DatabaseManager::SetCredentials(nullptr);
        // A waiter may be a local of the test body and is already gone when this runs, so the
        // pointer must not stay behind.
        DatabaseManager::SetReconnectionWaiter(nullptr);
        DatabaseManager::SetAttemptTimeout(DatabaseManager::kAttemptTimeoutSeconds);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        // Drops tasks still queued from this test before the server and credentials they may use
        // are destroyed.
        Engine::Scheduler::Main().Clear();
        Engine::Log::SetStderrEnabled(true);
    }

    template <class T>
    T Run(Engine::Task<T> task) {
        return RunToEnd(task);
    }

    FaultServer server;
    RenewingCredentials credentials;
};

}  // namespace Velmora::Testing
