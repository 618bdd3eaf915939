/*
 * Gives account tests a clean start by pointing the process-wide managers at a private folder and
 * a local fault server. SetUp redirects storage first, then resets the account, sets the backend
 * addresses and subscribes the event counters; TearDown undoes what would reach the next test.
 * Tests choose a starting account with BecomeGuest or BecomeRegistered, drive tasks with Run and
 * inspect what the server received with BodyOf.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/account/keystore_manager.hpp"
#include "client/backend/account/secure_storage_manager.hpp"
#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/net/fault_server.hpp"
#include "tests/engine/net/test_loop.hpp"

namespace Velmora::Testing {

// Counts the account notifications the bus carries.
struct AccountEvents {
    int updated = 0;
    int guestRequested = 0;
    // Not owned: usable only while the account that was announced is still alive.
    Account* last = nullptr;
    void OnAccountUpdated(Account* account) {
        ++updated;
        last = account;
    }
    void OnRequestCreationGuest() { ++guestRequested; }
};

// A fresh device: its own data folder (key store, preferences) and a fault server as backend.
class AccountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // The process id keeps parallel test runs apart, and the test name separates tests within
        // one run.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-account-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that broke off may have left a folder of the same name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        KeystoreManager::UseDataFolder(folder);
        Engine::PreferenceStore::Main().Open(folder / "preferences.json");
        AccountManager::Instance().Reset();
        EnvironmentConfig::OverrideServerUrl(server.BaseUrl());
        DatabaseManager::SetIpEchoUrl(server.BaseUrl() + "/ip");
        DatabaseManager::SetDeviceUid("device-1");
        // One second per attempt, so tests of an unanswered request fail over quickly.
        DatabaseManager::SetAttemptTimeout(1.0);
        // Drops what an earlier test learned about the backend, whose server is gone by now.
        BackendReachability::Forget();
        server.Script("GET", "/ip", {{200, "203.0.113.7", 0, false, "text/plain"}});
        // Subscribed after the reset above, so the counters start at zero for the test itself.
        EventManager::Get<GameEvent::OnAccountUpdated>().Subscribe(
            &events, &AccountEvents::OnAccountUpdated);
        EventManager::Get<GameEvent::OnRequestCreationGuest>().Subscribe(
            &events, &AccountEvents::OnRequestCreationGuest);
    }
    void TearDown() override {
        // The bus outlives the fixture and was given the address of `events`, so the subscriptions
        // must end before that member is destroyed.
        EventManager::Get<GameEvent::OnAccountUpdated>().Unsubscribe(
            &events, &AccountEvents::OnAccountUpdated);
        EventManager::Get<GameEvent::OnRequestCreationGuest>().Unsubscribe(
            &events, &AccountEvents::OnRequestCreationGuest);
        AccountManager::Instance().Reset();
        DatabaseManager::SetAttemptTimeout(DatabaseManager::kAttemptTimeoutSeconds);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        // Work still queued could otherwise run during a later test, after this fixture is gone.
        Engine::Scheduler::Main().Clear();
        std::filesystem::remove_all(folder);
        Engine::Log::SetStderrEnabled(true);
    }

    // Lets a test call an asynchronous method like a plain one: the task is run to its end and its
    // result returned.
    template <class T>
    T Run(Engine::Task<T> task) {
        return RunToEnd(task);
    }
    void Run(Engine::Task<> task) { RunToEnd(task); }

    void BecomeGuest(int id) {
        auto account = std::make_shared<Account>();
        account->id = id;
        account->IsGuestAccount = true;
        AccountManager::Instance().SetAccount(account);
    }
    // Same as BecomeGuest, except that IsGuestAccount keeps its default.
    void BecomeRegistered(int id) {
        auto account = std::make_shared<Account>();
        account->id = id;
        AccountManager::Instance().SetAccount(account);
    }

    static nlohmann::json BodyOf(const ReceivedRequest& request) {
        // With exceptions off, a body that isn't JSON gives a discarded value, so the test fails
        // on its own check instead of on a throw.
        return nlohmann::json::parse(request.body, nullptr, false);
    }

    std::filesystem::path folder;
    // A member, so it is already constructed when SetUp asks for its address, and each test gets
    // its own.
    FaultServer server;
    AccountEvents events;
};

}  // namespace Velmora::Testing
