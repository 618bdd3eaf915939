/*
 * Runs the end-of-match save and the first-run join through the real request code against a
 * scripted HTTP server, then checks the session, the account, the stored preferences and the
 * request bodies. SetUp points the process-wide backend settings at the fixture's server, opens a
 * preferences file of its own and joins match 42 as guest 5. Tests script the replies before they
 * start a request, then run frames until the work is over. TearDown has to drop what refers to the
 * fixture, because the managers outlive it.
 */
#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/backend/pipeline/session_credentials.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/session_manager_match_session.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/net/fault_server.hpp"
#include "tests/engine/net/test_loop.hpp"

namespace Velmora::Testing {
namespace {

// Hands out constant tokens and answers a renewal with false at once, so no renewal request can
// add itself to the traffic a test scripts.
class FixedCredentials : public SessionCredentials {
  public:
    std::optional<std::string> CurrentAccessToken() const override { return "token"; }
    std::optional<std::string> CurrentGuestToken() const override { return "guest"; }
    Engine::Task<bool> RenewAccessToken() override { co_return false; }
};

// The save through the real request pipeline against a scripted HTTP server.
class SessionSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        EnvironmentConfig::OverrideServerUrl(server.BaseUrl());
        DatabaseManager::SetIpEchoUrl(server.BaseUrl() + "/ip");
        DatabaseManager::SetDeviceUid("device-1");
        DatabaseManager::SetAttemptTimeout(0.5);
        // The manager receives the address of a fixture member, which is why TearDown sets it back
        // to null before the fixture goes away.
        DatabaseManager::SetCredentials(&credentials);
        BackendReachability::Forget();
        server.Script("GET", "/ip", {{200, "203.0.113.7\n", 0, false, "text/plain"}});

        // The process id in the folder name keeps test processes that run side by side from
        // sharing a preferences file.
        folder =
            std::filesystem::temp_directory_path() / ("velmora-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Engine::PreferenceStore::Main().Open(folder / "preferences.json");
        // Starts at 1, so a later 0 shows that the save cleared the record and not that it was
        // unset all along.
        Engine::PreferenceStore::Main().SetInt(RecoveryKeys::LastMatchOngoing, 1);

        account = std::make_shared<Account>();
        // The id is part of the request paths: kPath and the join path both contain guest 5, so
        // they have to change together. Level 1 and 10 XP are the values the tests expect when a
        // reply must not touch the account.
        account->id = 5;
        account->IsGuestAccount = true;
        account->level = 1;
        account->accumulated_xp = 10;
        AccountManager::Instance().CurrentAccount = account;
        sessionObject = &Engine::GameObject::Create("Session");
        sessionManager = &sessionObject->AddComponent<SessionManager>();
        auto join = std::make_shared<JoinMatch>();
        join->match = std::make_shared<Match>();
        join->match->match_id = 42;
        join->match->match_seed = 7;
        sessionManager->JoinMatch(join);
    }
    void TearDown() override {
        Engine::World::Destroy(*sessionObject);
        Engine::World::FlushDestroys();
        AccountManager::Instance().CurrentAccount.reset();
        DatabaseManager::SetCredentials(nullptr);
        DatabaseManager::SetAttemptTimeout(DatabaseManager::kAttemptTimeoutSeconds);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        // Drops tasks a test left behind, which could otherwise resume in the next test after
        // their session object is gone.
        Engine::Scheduler::Main().Clear();
        // Moves the shared store off preferences.json before the folder is deleted.
        Engine::PreferenceStore::Main().Open(folder / "unused.json");
        std::filesystem::remove_all(folder);
    }

    // Waits in two stages and returns false if either runs into its limit. The arrival of the POST
    // shows only that the request went out; the reply is handled afterwards, so the scheduler must
    // also run empty before the session and the account can be checked.
    bool SaveAndWait(SessionManagerMatchSession& session) {
        session.SaveMatch(120, 180.0f, {});
        return RunFramesUntil([this] { return !server.Received("POST", kPath).empty(); }, 10) &&
               RunFramesUntil([&] { return Engine::Scheduler::Main().PendingCount() == 0; }, 10);
    }

    static constexpr const char* kPath = "/guests/5/matches/save";
    FaultServer server;
    FixedCredentials credentials;
    std::filesystem::path folder;
    Ref<Account> account;
    Engine::GameObject* sessionObject = nullptr;
    SessionManager* sessionManager = nullptr;
};

TEST_F(SessionSaveTest, AnAcceptedSaveIsMarkedSavedClearsTheRecordAndSetsTheLevel) {
    server.Script(
        "POST", kPath,
        {{200, R"({"state": true, "match_id": 42, "new_level": 3, "accumulated_xp": 250})"}});
    SessionManagerMatchSession session;
    ASSERT_TRUE(SaveAndWait(session));
    EXPECT_TRUE(session.IsMatchSaved());
    // A second store opened on the same file reads what reached the disk, not what the main store
    // holds in memory. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Engine::PreferenceStore(folder / "preferences.json")
                  .GetInt(RecoveryKeys::LastMatchOngoing, -1),
              0);
    EXPECT_EQ(account->level, 3);
    EXPECT_EQ(account->accumulated_xp, 250);
    const auto body = server.Received("POST", kPath).front().body;
    EXPECT_NE(body.find("\"match_id\":42"), std::string::npos);
    // With nothing tracked, the key is still sent, with an empty array as its value.
    EXPECT_NE(body.find("\"tracked_quests\":[]"), std::string::npos);
}

TEST_F(SessionSaveTest, AReplyWithoutAUsableLevelLeavesTheAccountAlone) {
    // The status is 200, so the save counts as answered, but a false state and level 0 give
    // nothing to apply: level 1 and 10 XP stay.
    server.Script("POST", kPath, {{200, R"({"state": false, "new_level": 0})"}});
    SessionManagerMatchSession session;
    ASSERT_TRUE(SaveAndWait(session));
    EXPECT_TRUE(session.IsMatchSaved());
    EXPECT_EQ(account->level, 1);
    EXPECT_EQ(account->accumulated_xp, 10);
}

TEST_F(SessionSaveTest, ARefusedSaveCountsAsAnsweredWithoutTouchingTheLevel) {
    // A refusal is an answer too. The ongoing record drops from 1 to 0 exactly as after an
    // accepted save, and only the level is left alone.
    server.Script("POST", kPath, {{400, R"({"state": false, "message": "already saved"})"}});
    SessionManagerMatchSession session;
    ASSERT_TRUE(SaveAndWait(session));
    EXPECT_TRUE(session.IsMatchSaved());
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(RecoveryKeys::LastMatchOngoing, -1), 0);
    EXPECT_EQ(account->level, 1);
}

// Both events write into one list, so a test can compare their order with each other and not just
// their number.
struct EntryWatcher {
    std::vector<std::string> seen;
    void Waiting(bool shown) { seen.push_back(shown ? "waiting on" : "waiting off"); }
    void Load(GameSceneSO*, bool loading) { seen.push_back(loading ? "load game" : "load"); }
};

TEST_F(SessionSaveTest, TheFirstRunTapJoinsTheFirstMatchAsARealOneAndLoadsTheGame) {
    server.Script("POST", "/guests/5/matches/join",
                  {{200, R"({"state": true, "match": {"match_id": 77, "match_seed": 31}})"}});
    // Answers the requests the test does not script with an empty object, so that side traffic of
    // the join does not fail it.
    server.Fallback([](const ReceivedRequest&) { return ScriptedReply{200, "{}"}; });
    // The join reply names no tournament. The one expected on the match further down comes from
    // the templates of the known game whose id equals the _IDGame of 1.
    auto known = std::make_shared<Game>();
    known->game_id = 1;
    auto tournament = std::make_shared<Tournament>();
    known->templates = RefList<Tournament>{tournament};
    sessionManager->SetUpdatedGames(RefList<Game>{known});
    // SetUp already joined match 42; without this, match data found at the end would not prove
    // that the road joined anything.
    sessionManager->ResetMatchData();
    sessionManager->SetTutorialState(true);
    GameSO game;
    game._IDGame = 1;
    game._tutorialCompletedSettingKey = "match3TutorialCompleted";
    EntryWatcher watcher;
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(&watcher,
                                                                    &EntryWatcher::Waiting);
    EventManager::Get<GameEvent::OnLoadGame>().Subscribe(&watcher, &EntryWatcher::Load);

    ASSERT_TRUE(FirstMatchRoad::Applies());
    Engine::Task<> road = FirstMatchRoad::JoinFirstMatch(game);
    RunToEnd(road, 10);
    // The events hold the address of a local watcher, so it is taken off before the test returns.
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(&watcher,
                                                                      &EntryWatcher::Waiting);
    EventManager::Get<GameEvent::OnLoadGame>().Unsubscribe(&watcher, &EntryWatcher::Load);

    // The waiting screen goes up before the load and comes down after it, and the load is
    // announced with its flag set.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"waiting on", "load game", "waiting off"}));
    ASSERT_TRUE(sessionManager->MatchData());
    EXPECT_EQ(sessionManager->MatchData()->match->match_id, 77);
    EXPECT_EQ(sessionManager->MatchData()->match->tournament, tournament);
    EXPECT_FALSE(sessionManager->IsInTutorial());  // no game tutorial yet: a real match
    EXPECT_TRUE(sessionManager->IsInFirstMatch());
    // No app tutorial is installed here, so the road itself stores the completed key.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(GlobalVariables::AppTutorialCompletedKey), 1);
    const auto joins = server.Received("POST", "/guests/5/matches/join");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_NE(joins[0].body.find("\"game_id\":1"), std::string::npos);
}

TEST_F(SessionSaveTest, ARefusedFirstJoinLoadsNothing) {
    // The refusal is in the body, not in the status: 200 with a false state.
    server.Script("POST", "/guests/5/matches/join", {{200, R"({"state": false})"}});
    sessionManager->ResetMatchData();
    sessionManager->SetTutorialState(true);
    GameSO game;
    game._IDGame = 1;
    EntryWatcher watcher;
    EventManager::Get<GameEvent::OnLoadGame>().Subscribe(&watcher, &EntryWatcher::Load);
    Engine::Task<> road = FirstMatchRoad::JoinFirstMatch(game);
    RunToEnd(road, 10);
    EventManager::Get<GameEvent::OnLoadGame>().Unsubscribe(&watcher, &EntryWatcher::Load);
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_FALSE(sessionManager->MatchData());
    // The next tap opens the tournaments instead of retrying the refused free join.
    EXPECT_FALSE(sessionManager->IsInTutorial());
    EXPECT_FALSE(sessionManager->IsInFirstMatch());
    EXPECT_FALSE(FirstMatchRoad::Applies());
}

}  // namespace
}  // namespace Velmora::Testing

namespace Velmora::Testing {
namespace {

// With the app tutorial installed, the road follows it, not the tutorial state that every
// menu tutorial sets; and the road stops it through the tutorial itself.
TEST_F(SessionSaveTest, TheFirstRunRoadFollowsTheAppTutorialNotTheTutorialState) {
    bool running = false;
    int stops = 0;
    // The first callback tells whether the tutorial runs, the second stops it. Both capture locals
    // of this test by reference.
    FirstMatchRoad::SetAppTutorial({[&] { return running; },
                                    [&] {
                                        ++stops;
                                        running = false;
                                    }});
    sessionManager->SetTutorialState(true);
    EXPECT_FALSE(FirstMatchRoad::Applies()) << "another menu tutorial runs";
    running = true;
    EXPECT_TRUE(FirstMatchRoad::Applies());

    server.Script("POST", "/guests/5/matches/join", {{200, R"({"state": false})"}});
    GameSO game;
    game._IDGame = 1;
    Engine::Task<> road = FirstMatchRoad::JoinFirstMatch(game);
    RunToEnd(road, 10);
    // The callbacks are kept statically and refer to locals, so they are removed before those go
    // out of scope.
    FirstMatchRoad::SetAppTutorial({});
    // The tutorial is stopped once even though the join was refused.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(GlobalVariables::AppTutorialCompletedKey), 0)
        << "the tutorial stores its own key";
}

}  // namespace
}  // namespace Velmora::Testing
