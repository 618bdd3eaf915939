/*
 * Drives a NotificationChecker against a scripted local HTTP server and checks what a refresh
 * leaves on the two badges, in the SessionManager and in the event counts. The tests script the
 * match and quest replies for guest 31, mark the session ready, ask for a refresh and run the loop
 * until the loading bar reports that it closed, which is the signal that the checks have ended.
 * The event handlers are free functions that count into function-local statics, so the fixture
 * zeroes those counts before it subscribes and unsubscribes when it is destroyed.
 */
#include "client/meta/refresh/notification_checker.hpp"

#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using Testing::ScriptedReply;

// Returned by reference so that the handler can raise the count and a test can zero it. The static
// outlives a single test, so without a reset a close from an earlier test would end the next wait
// at once.
int& LoadingBarClosings() {
    static int count = 0;
    return count;
}
// Showing the bar is ignored, so a count above zero means a bar has closed since the last reset.
void OnLoadingBar(bool shown) {
    if (!shown) ++LoadingBarClosings();
}
int& LastGameOpenings() {
    static int count = 0;
    return count;
}
void OnOpenLastGame() {
    ++LastGameOpenings();
}

// The state is pasted in unescaped, so it must hold no quotes or backslashes. std::to_string
// writes six decimals, so 50 becomes 50.000000, still a valid JSON number. The match id is fixed
// at 1, so several results in one list share it.
std::string MatchResultJson(const char* state, bool collected, float coins) {
    return std::string(R"({"match_id":1,"match_state":")") + state + R"(","reward_collected":)" +
           (collected ? "true" : "false") + R"(,"soft_currency_amount":)" + std::to_string(coins) +
           "}";
}

class NotificationCheckerTest : public ::testing::Test {
  protected:
    NotificationCheckerTest() {
        LoadingBarClosings() = 0;
        LastGameOpenings() = 0;
        // The store is shared by the whole process. Emptying it leaves rewardTutorialCompleted
        // unset, which the last-game test needs for its first half.
        Engine::PreferenceStore::Main().DeleteAll();
        AccountManager::Instance().Reset();
        // Points the client at this fixture's server before a request can go out. The address is
        // of use only while backend_ lives, so the destructor clears the override again.
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        auto account = std::make_shared<Account>();
        // The id and the guest flag together give the /guests/31/ paths that the replies are
        // scripted under.
        account->id = 31;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
        EventManager::Get<GameEvent::OnToggleLoadingBar>().Subscribe(
            Engine::EventHandler<bool>(&OnLoadingBar));
        EventManager::Get<GameEvent::OnOpenLastGame>().Subscribe(
            Engine::EventHandler<>(&OnOpenLastGame));

        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        auto& badges = Engine::GameObject::Create("Badges");
        rewardBadge_ = &Engine::GameObject::Create("RewardBadge", &badges);
        rewardValue_ = &rewardBadge_->AddComponent<Engine::Text>();
        questBadge_ = &Engine::GameObject::Create("QuestBadge", &badges);
        questValue_ = &questBadge_->AddComponent<Engine::Text>();
        checker_ = &Engine::GameObject::Create("Checker").AddComponent<NotificationChecker>();
        // The last two parts stay null, so only the reward and quest badges are under test.
        checker_->SetParts(
            {rewardBadge_, rewardValue_, questBadge_, questValue_, nullptr, nullptr});
        // A refresh also fetches the templates, so their reply is scripted here for every test;
        // matches and quests are left to the test itself.
        backend_.Script("GET", "/guests/31/templates", {ScriptedReply{200, R"([{"game_id":1}])"}});
    }
    ~NotificationCheckerTest() override {
        EventManager::Get<GameEvent::OnToggleLoadingBar>().Unsubscribe(
            Engine::EventHandler<bool>(&OnLoadingBar));
        EventManager::Get<GameEvent::OnOpenLastGame>().Unsubscribe(
            Engine::EventHandler<>(&OnOpenLastGame));
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
    }
    // Ends as soon as the count is above zero. A test that has already seen a close must zero the
    // count first, or the wait proves nothing about the new refresh.
    bool RefreshUntilBarCloses() {
        checker_->CheckCommonNotificationsEntry(nullptr);
        return loop_.RunUntil([] { return LoadingBarClosings() > 0; });
    }

    // Declared first, so the loop exists before the constructor body creates any game object and
    // is destroyed after the server. The raw pointers below do not own what they point to.
    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
    SessionManager* session_ = nullptr;
    NotificationChecker* checker_ = nullptr;
    Engine::GameObject* rewardBadge_ = nullptr;
    Engine::Text* rewardValue_ = nullptr;
    Engine::GameObject* questBadge_ = nullptr;
    Engine::Text* questValue_ = nullptr;
};

TEST_F(NotificationCheckerTest, WaitsForTheSessionThenCountsClaimableRewardsAndQuests) {
    // Only the 50 and the 20 are finished, uncollected and worth something, hence the badge's 2.
    // The other three results each fail one condition: no coins, already collected, still ongoing.
    backend_.Script("GET", "/guests/31/matches",
                    {ScriptedReply{200, "[" + MatchResultJson("finished", false, 50) + "," +
                                            MatchResultJson("finished", false, 20) + "," +
                                            MatchResultJson("finished", false, 0) + "," +
                                            MatchResultJson("finished", true, 30) + "," +
                                            MatchResultJson("ongoing", false, 30) + "]"}});
    // Quest 1 alone is completed and not redeemed, which gives 1. Quest 3 leaves out is_redeemed,
    // so parsing must also cope with a missing field.
    backend_.Script(
        "GET", "/guests/31/quests",
        {ScriptedReply{200, R"([{"quest_id":1,"is_completed":true,"is_redeemed":false},)"
                            R"({"quest_id":2,"is_completed":true,"is_redeemed":true},)"
                            R"({"quest_id":3,"is_completed":false}])"}});
    checker_->CheckCommonNotificationsEntry(nullptr);
    // Gives a premature request time to reach the server. The refresh is not asked for again after
    // SetSessionReady, so the waiting one has to carry on by itself.
    loop_.RunFrames(30);
    EXPECT_TRUE(backend_.Received().empty()) << "nothing is fetched before the session is ready";
    session_->SetSessionReady();
    ASSERT_TRUE(loop_.RunUntil([] { return LoadingBarClosings() > 0; }));
    EXPECT_TRUE(rewardBadge_->ActiveSelf());
    EXPECT_EQ(rewardValue_->GetText(), "2");
    EXPECT_TRUE(questBadge_->ActiveSelf());
    EXPECT_EQ(questValue_->GetText(), "1");
    ASSERT_TRUE(session_->CurrentAccountMatches());
    EXPECT_EQ(session_->CurrentAccountMatches()->size(), 5u);
    ASSERT_TRUE(session_->Games());
    EXPECT_EQ(LastGameOpenings(), 0) << "no match was played";
}

TEST_F(NotificationCheckerTest, FailedChecksStillCloseTheLoadingBarWithTheBadgesHidden) {
    // Shown beforehand, so that finding it hidden later proves the failed check hid it.
    rewardBadge_->SetActive(true);
    backend_.Script("GET", "/guests/31/matches", {ScriptedReply{500, "{}"}});
    // An error reply to the quests is not a list.
    backend_.Script("GET", "/guests/31/quests",
                    {ScriptedReply{404, R"({"message":"nope","state":false})"}});
    session_->SetSessionReady();
    ASSERT_TRUE(RefreshUntilBarCloses());
    EXPECT_FALSE(rewardBadge_->ActiveSelf());
    EXPECT_FALSE(questBadge_->ActiveSelf());
    // An empty optional, not an empty list: a failed check stores nothing.
    EXPECT_FALSE(session_->CurrentAccountMatches());
    EXPECT_FALSE(session_->ActiveQuests());
    // The flags mean that a check has ended, not that it succeeded; they are set here although two
    // of the replies were errors.
    EXPECT_TRUE(checker_->MatchCheckReady() && checker_->QuestCheckReady() &&
                checker_->UpdatedTemplatesReady());
}

TEST_F(NotificationCheckerTest, BackFromAMatchTheLastGameReopensOnceTheRewardTutorialIsDone) {
    backend_.Script("GET", "/guests/31/matches", {ScriptedReply{200, "[]"}});
    backend_.Script("GET", "/guests/31/quests", {ScriptedReply{200, "[]"}});
    // A joined match in the session is what marks a return from a match. The first test joins none
    // and expects no reopening.
    auto join = std::make_shared<JoinMatch>();
    join->match = std::make_shared<Match>();
    session_->JoinMatch(join);
    session_->SetSessionReady();
    ASSERT_TRUE(RefreshUntilBarCloses());
    EXPECT_EQ(LastGameOpenings(), 0) << "reward tutorial not done yet";

    // No new match is joined here, so the one from before the first refresh must still be
    // remembered.
    Engine::PreferenceStore::Main().SetInt("rewardTutorialCompleted", 1);
    checker_->CheckCommonNotificationsEntry(nullptr);
    // The ready flags stay set, so this refresh's bar closes at once; the reopening follows
    // the templates' reply.
    ASSERT_TRUE(loop_.RunUntil([] { return LastGameOpenings() > 0; }, 5.0));
    // A second opening would show up in these extra frames, before the exact count is checked.
    loop_.RunFrames(10);
    EXPECT_EQ(LastGameOpenings(), 1);
}

TEST_F(NotificationCheckerTest, ARedemptionRechecksItsListAndReleasesTheWaitingScreen) {
    // The replies are used in order: the first refresh sees an uncollected 50, and the recheck
    // after the redemption sees it collected, which takes the badge from shown to hidden.
    backend_.Script("GET", "/guests/31/matches",
                    {ScriptedReply{200, "[" + MatchResultJson("finished", false, 50) + "]"},
                     ScriptedReply{200, "[" + MatchResultJson("finished", true, 50) + "]"}});
    backend_.Script("GET", "/guests/31/quests", {ScriptedReply{200, "[]"}});
    session_->SetSessionReady();
    ASSERT_TRUE(RefreshUntilBarCloses());
    EXPECT_TRUE(rewardBadge_->ActiveSelf());
    // The first refresh already closed the bar once; without this reset the wait below would end
    // before the recheck.
    LoadingBarClosings() = 0;
    EventManager::Get<GameEvent::OnRedeemMatch>().Invoke();
    ASSERT_TRUE(loop_.RunUntil([] { return LoadingBarClosings() > 0; }));
    EXPECT_FALSE(rewardBadge_->ActiveSelf());
    EXPECT_EQ(backend_.Received("GET", "/guests/31/matches").size(), 2u);
    // Still one request: redeeming a match fetches the matches again but not the quests.
    EXPECT_EQ(backend_.Received("GET", "/guests/31/quests").size(), 1u);
}

}  // namespace
// A refresh asked for before a log-in or log-out lands after it: its lists are the previous
// account's and change nothing.
TEST_F(NotificationCheckerTest, ARefreshFromBeforeAnAccountSwitchInstallsNothing) {
    backend_.Script("GET", "/guests/31/matches",
                    {ScriptedReply{200, "[" + MatchResultJson("finished", false, 50) + "]", 0.3}});
    backend_.Script("GET", "/guests/31/quests", {ScriptedReply{200, "[]", 0.3}});
    session_->SetSessionReady();
    checker_->CheckCommonNotificationsEntry(nullptr);
    // Both requests must have gone out for account 31 before the switch, otherwise the refresh
    // would not be a stale one.
    ASSERT_TRUE(loop_.RunUntil([this] { return backend_.Received().size() >= 2; }));
    auto other = std::make_shared<Account>();
    other->id = 32;
    other->IsGuestAccount = true;
    AccountManager::Instance().SetAccount(other);
    // The stale refresh must still close the bar, even though its lists are dropped.
    ASSERT_TRUE(loop_.RunUntil([] { return LoadingBarClosings() > 0; }));
    EXPECT_FALSE(session_->CurrentAccountMatches().has_value());
    EXPECT_EQ(rewardValue_->GetText(), "") << "no badge from the previous account";
}

}  // namespace Velmora
