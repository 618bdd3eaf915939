/*
 * Drives the session manager through joining, saving and start-up parsing against a scripted HTTP
 * backend on a headless engine. A test scripts the replies, points the server URL at that backend,
 * sets the current account, joins a match and saves it, then runs frames until the request has
 * ended. The results are read from three places: the manager's saved and in-flight flags, the
 * recovery record in the preferences, and the account's level and experience. Account,
 * preferences, server URL and events are global, so the fixture resets them around each test, and
 * the URL must be overridden before a save is sent.
 */
#include "client/core/session/session_manager.hpp"

#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

// Sets only the id and the seed, the two fields these tests vary; the rest of the match keeps its
// defaults.
Ref<JoinMatch> Joined(int matchId, int seed) {
    auto join = std::make_shared<JoinMatch>();
    join->match = std::make_shared<Match>();
    join->match->match_id = matchId;
    join->match->match_seed = seed;
    return join;
}

class SessionManagerTest : public ::testing::Test {
  protected:
    // The engine in loop_ already exists here, because members are built before the constructor
    // body runs, so the session object is created in a live world. Account and preferences are
    // emptied first, so the manager starts without leftovers from the test before.
    SessionManagerTest() {
        AccountManager::Instance().Reset();
        Engine::PreferenceStore::Main().DeleteAll();
        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
    }
    // The body runs before loop_ is destroyed. The URL override is global and would otherwise keep
    // naming a test server that has gone with its test.
    ~SessionManagerTest() override {
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
    }
    // Runs until the backend got a save and every request in flight has ended.
    bool SettleSave(const Testing::FaultServer& backend, std::size_t saves = 1) {
        // Both halves are needed: the count shows that the request arrived, and the empty
        // scheduler that its reply has been dealt with. The count covers the server's whole life,
        // so a second save on the same server needs saves = 2 or another condition.
        return loop_.RunUntil([&] {
            return backend.Received("POST", "/guests/31/matches/save").size() >= saves &&
                   Engine::Scheduler::Main().PendingCount() == 0;
        });
    }

    Testing::ClientTestLoop loop_;
    // Not owned: the component belongs to the game object made in the constructor.
    SessionManager* session_ = nullptr;
};

TEST_F(SessionManagerTest, OneInstanceAndASecondDestroysItself) {
    EXPECT_EQ(SessionManager::Instance(), session_);
    auto& second = Engine::GameObject::Create("Another").AddComponent<SessionManager>();
    loop_.RunFrames(1);
    EXPECT_EQ(SessionManager::Instance(), session_);
    // Only addresses are compared here; nothing is read through the second component after the
    // frame has run.
    EXPECT_NE(SessionManager::Instance(), &second);
}

// Covers both sources of the seed: a fresh draw in 0 to 999 while no match is joined, and the
// match's own seed afterwards.
TEST_F(SessionManagerTest, MatchSeedIsTheJoinedMatchsOrAFreshDraw) {
    for (int i = 0; i < 200; ++i) {
        int seed = session_->GetMatchSeed();
        ASSERT_GE(seed, 0);
        ASSERT_LT(seed, 1000);
    }
    // 123456 lies outside the range of a fresh draw, so reading it back proves that it came from
    // the joined match.
    session_->JoinMatch(Joined(7, 123456));
    EXPECT_EQ(session_->GetMatchSeed(), 123456);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Engine::SharedRandom::RangeInt(0, 1 << 30));
    // Joining has to seed the shared generator again. The match id changes from 7 to 8 while the
    // seed stays, so equal draws also show that the id plays no part in them.
    session_->JoinMatch(Joined(8, 123456));
    std::vector<int> second;
    for (int i = 0; i < 5; ++i) second.push_back(Engine::SharedRandom::RangeInt(0, 1 << 30));
    EXPECT_EQ(first, second) << "the same seed deals the same values";
    EXPECT_FALSE(session_->IsMatchSaved());
    session_->ResetMatchData();
    EXPECT_FALSE(session_->MatchData());
}

TEST_F(SessionManagerTest, StartupDataFillsTheCachesAndLinksTheGameDescriptions) {
    auto match3 = std::make_shared<GameSO>();
    match3->_IDGame = 1;
    auto unknown = std::make_shared<GameSO>();
    unknown->_IDGame = 99;
    // The descriptions are handed over before the parse, which links them to the server's games by
    // id. Id 1 has a counterpart in the data below and id 99 has none.
    session_->SetAvailableGames({match3, unknown});
    auto data = std::make_shared<StartupData>();
    data->info = std::make_shared<Account>();
    data->info->id = 31;
    data->is_guest = true;
    auto game = std::make_shared<Game>();
    game->game_id = 1;
    data->games_and_templates = RefList<Game>{game};
    data->owned_cosmetics = RefList<Cosmetic>{std::make_shared<Cosmetic>()};
    // Parsing is asynchronous: the returned handle is done only after frames have run, so the
    // results are read after the wait.
    auto parse = session_->ParseStartupData(data);
    ASSERT_TRUE(loop_.RunUntil([&] { return parse.IsDone(); }));
    ASSERT_TRUE(AccountManager::Instance().CurrentAccount);
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 31);
    // The guest flag arrives beside the account, in is_guest, and the parse has to carry it over
    // to the account itself.
    EXPECT_TRUE(AccountManager::Instance().CurrentAccount->IsGuestAccount);
    // Shared pointers are compared, so the description must hold this very Game object and not an
    // equal one.
    EXPECT_EQ(match3->ServerData(), game);
    EXPECT_FALSE(unknown->ServerData());
    EXPECT_EQ(session_->OwnedCosmetics().size(), 1u);
    EXPECT_TRUE(session_->EquippedCosmetics().empty());
    // Parsing the data does not by itself make the session ready.
    EXPECT_FALSE(session_->IsSessionReady());
}

// Counts the level notifications a save raises.
struct AccountUpdates {
    int count = 0;
    void OnAccountUpdated(Account*) { ++count; }
};

// Only a save the backend answered is saved and clears the recovery record; one that got no
// answer, or that the server failed on, stays pending so the retry and the next start resend it.
TEST_F(SessionManagerTest, OnlyAnAnsweredSaveIsSavedAndOnlyAnAcceptedOneSetsTheLevel) {
    struct Case {
        const char* label;
        Testing::ScriptedReply reply;
        bool saved;
        int level;
    };
    // Each round starts at level 4. The bodies offer level 5 even where it must not be applied: a
    // 409 counts as an answer, so the match is saved, but its level is ignored although state is
    // true. The 500, the 401 and the dropped connection leave the match unsaved.
    const Case cases[] = {
        {"accepted",
         {200, R"({"state":true,"match_id":7,"new_level":5,"accumulated_xp":640})"},
         true,
         5},
        {"accepted without effect", {200, R"({"state":false,"new_level":5})"}, true, 4},
        {"refused", {409, R"({"state":true,"new_level":5,"message":"no longer"})"}, true, 4},
        {"server failure", {500, R"({"state":true,"new_level":5})"}, false, 4},
        {"token not renewed", {401, R"({"message":"Token is expired"})"}, false, 4},
        {"connection dropped", {200, "{}", 0, true}, false, 4},
    };
    AccountUpdates updates;
    // The event is given a pointer to a local object, which is why the test ends by unsubscribing
    // it.
    EventManager::Get<GameEvent::OnAccountUpdated>().Subscribe(&updates,
                                                               &AccountUpdates::OnAccountUpdated);
    auto& prefs = Engine::PreferenceStore::Main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new server per round starts its request count at zero, so SettleSave waits for this
        // round's save and not an earlier one.
        Testing::FaultServer backend;
        backend.Script("POST", "/guests/31/matches/save", {c.reply});
        EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
        auto account = std::make_shared<Account>();
        account->id = 31;
        account->level = 4;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
        // The test writes the recovery record itself, so that a cleared flag afterwards, 1 turned
        // to 0, is the work of the save.
        prefs.SetInt(GlobalVariables::LastMatchOngoingKey, 1);
        prefs.SetInt(GlobalVariables::LastMatchIDKey, 7);
        updates.count = 0;
        // Joining again clears the saved flag even for the same match id: the server failure round
        // follows one that ended saved and still expects false.
        session_->JoinMatch(Joined(7, 1));
        session_->SaveMatch(1200, 95.5f, std::nullopt);
        // The flag is up as soon as SaveMatch returns, before a single frame has run.
        EXPECT_TRUE(session_->IsSaveInFlight());
        ASSERT_TRUE(SettleSave(backend));
        EXPECT_FALSE(session_->IsSaveInFlight());
        EXPECT_EQ(session_->IsMatchSaved(), c.saved);
        EXPECT_EQ(prefs.GetInt(GlobalVariables::LastMatchOngoingKey), c.saved ? 0 : 1);
        EXPECT_EQ(account->level, c.level);
        // The account event fires once when the level is applied and stays silent otherwise, also
        // for saves that were accepted without effect.
        EXPECT_EQ(updates.count, c.level == 5 ? 1 : 0);
    }
    EventManager::Get<GameEvent::OnAccountUpdated>().Unsubscribe(&updates,
                                                                 &AccountUpdates::OnAccountUpdated);
}

// The start-up recovery hands its reply here directly.
// A score held for review, or a save turned down, is explained by the backend's own message.
TEST_F(SessionManagerTest, TheBackendsMessageOnASaveIsShownToThePlayer) {
    Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Overlay", 100);
    BuildInformationPopup(canvas);
    loop_.RunFrames(2);
    InformationPopup* popup = InformationPopup::Instance();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* label;
        Testing::ScriptedReply reply;
        const char* shown;  // null: the popup stays closed
    };
    // Whether the popup opens depends on an answered save with a message that is not empty. The
    // 409 shows its text despite state being false, while the text of the 500 is kept from the
    // player.
    const Case cases[] = {
        {"under review",
         {200, R"({"state":true,"match_id":7,"message":"Your score is under review."})"},
         "Your score is under review."},
        {"accepted", {200, R"({"state":true,"match_id":7,"message":""})"}, nullptr},
        {"refused",
         {409, R"({"state":false,"message":"This match is closed."})"},
         "This match is closed."},
        {"no answer", {500, R"({"state":false,"message":"Internal error"})"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The popup outlives a round, so it is closed first; otherwise the accepted round would
        // find it still open from the one under review.
        popup->GetGameObject().SetActive(false);
        Testing::FaultServer backend;
        backend.Script("POST", "/guests/31/matches/save", {c.reply});
        EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
        auto account = std::make_shared<Account>();
        account->id = 31;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
        session_->JoinMatch(Joined(7, 1));
        session_->SaveMatch(1200, 95.5f, std::nullopt);
        ASSERT_TRUE(SettleSave(backend));
        EXPECT_EQ(popup->GetGameObject().ActiveSelf(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(popup->Description(), c.shown);
        }
    }
}

// Calls the reward step directly, without a request, to pin which replies may touch the account.
TEST_F(SessionManagerTest, SaveRewardsApplyOnlyAUsableLevel) {
    auto account = std::make_shared<Account>();
    account->level = 4;
    account->accumulated_xp = 300;
    AccountManager::Instance().CurrentAccount = account;
    struct Case {
        bool state;
        int level;
        // Starting from level 4, only state true with level 5 is applied. Level 0 is unusable even
        // when accepted, and level 6 is ignored because state is false.
        int expected;
    } cases[] = {{true, 5, 5}, {true, 0, 4}, {false, 6, 4}};
    for (const Case& c : cases) {
        account->level = 4;
        SaveMatch reply;
        reply.state = c.state;
        reply.new_level = c.level;
        reply.accumulated_xp = 900;
        session_->GetSaveMatchRewards(reply);
        EXPECT_EQ(account->level, c.expected);
        // Level and experience move together: a reply that is not applied leaves 300, an applied
        // one sets 900.
        EXPECT_EQ(account->accumulated_xp, c.expected == 4 ? 300 : 900);
        account->accumulated_xp = 300;
    }
}

// The retry after a failed save is the one that counts, once.
TEST_F(SessionManagerTest, ARetryAfterAFailedSaveSavesOnce) {
    Testing::FaultServer backend;
    // The scripted replies are served in order: the first save meets the 500, the second the 200.
    backend.Script("POST", "/guests/31/matches/save",
                   {Testing::ScriptedReply{500, "{}"},
                    Testing::ScriptedReply{
                        200, R"({"state":true,"match_id":7,"new_level":5,"accumulated_xp":640})"}});
    EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
    auto account = std::make_shared<Account>();
    account->id = 31;
    account->level = 4;
    account->IsGuestAccount = true;
    AccountManager::Instance().CurrentAccount = account;
    Engine::PreferenceStore::Main().SetInt(GlobalVariables::LastMatchOngoingKey, 1);
    session_->JoinMatch(Joined(7, 1));
    session_->SaveMatch(1200, 95.5f, std::nullopt);
    ASSERT_TRUE(SettleSave(backend));
    EXPECT_FALSE(session_->IsMatchSaved());
    session_->SaveMatch(1200, 95.5f, std::nullopt);
    // Waits on the saved flag because the first request already meets SettleSave's default count
    // of one.
    ASSERT_TRUE(loop_.RunUntil([&] { return session_->IsMatchSaved(); }));
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(GlobalVariables::LastMatchOngoingKey), 0);
    EXPECT_EQ(account->level, 5);
    // Exactly two requests, one per SaveMatch call: nothing else sent the save again.
    EXPECT_EQ(backend.Received("POST", "/guests/31/matches/save").size(), 2u);
}

// A save answered late, after the player joined another match, must not mark the new match
// saved nor clear the recovery record the new match wrote.
TEST_F(SessionManagerTest, ALateAnswerForAnEarlierMatchLeavesTheNewOneAlone) {
    Testing::FaultServer backend;
    // The 0.3 holds the answer back long enough for the player to join another match while the
    // save is still open.
    backend.Script("POST", "/guests/31/matches/save",
                   {Testing::ScriptedReply{200, R"({"state":true,"match_id":7})", 0.3}});
    EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
    auto account = std::make_shared<Account>();
    account->id = 31;
    account->IsGuestAccount = true;
    AccountManager::Instance().CurrentAccount = account;
    auto& prefs = Engine::PreferenceStore::Main();
    session_->JoinMatch(Joined(7, 1));
    session_->SaveMatch(1200, 95.5f, std::nullopt);
    // Waits for the request to reach the backend, so that match 8 is joined between the sending
    // and the answer.
    ASSERT_TRUE(loop_.RunUntil(
        [&] { return !backend.Received("POST", "/guests/31/matches/save").empty(); }));
    EXPECT_TRUE(session_->IsSaveInFlight());
    session_->JoinMatch(Joined(8, 2));
    EXPECT_FALSE(session_->IsSaveInFlight()) << "the save in flight is the earlier match's";
    // Stands in for the record the new match writes. No frame runs between the join and this
    // point, so the late answer can only be handled in the wait below.
    prefs.SetInt(GlobalVariables::LastMatchOngoingKey, 1);
    prefs.SetInt(GlobalVariables::LastMatchIDKey, 8);
    ASSERT_TRUE(SettleSave(backend));
    EXPECT_FALSE(session_->IsMatchSaved());
    EXPECT_EQ(prefs.GetInt(GlobalVariables::LastMatchOngoingKey), 1);
}

TEST_F(SessionManagerTest, ASavedMatchAppliesTheNewLevel) {
    Testing::FaultServer backend;
    backend.Script("POST", "/guests/31/matches/save",
                   {Testing::ScriptedReply{
                       200, R"({"state":true,"match_id":7,"new_level":5,"accumulated_xp":640})"}});
    EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
    auto account = std::make_shared<Account>();
    account->id = 31;
    account->IsGuestAccount = true;
    AccountManager::Instance().CurrentAccount = account;
    session_->JoinMatch(Joined(7, 1));
    session_->SaveMatch(1200, 95.5f, std::nullopt);
    ASSERT_TRUE(loop_.RunUntil([&] { return session_->IsMatchSaved(); }));
    EXPECT_EQ(account->level, 5);
    EXPECT_EQ(account->accumulated_xp, 640);
    auto sent = backend.Received("POST", "/guests/31/matches/save");
    // ASSERT, because the body checks below index the first request.
    ASSERT_EQ(sent.size(), 1u);
    // With std::nullopt as the last argument of SaveMatch the key must be absent from the body,
    // not merely null.
    EXPECT_EQ(sent[0].body.find("tracked_quests"), std::string::npos);
    // A plain text search, so it relies on the JSON being written without a space after the colon.
    EXPECT_NE(sent[0].body.find("\"match_id\":7"), std::string::npos);
}

}  // namespace
}  // namespace Velmora
