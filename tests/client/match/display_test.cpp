/*
 * Checks what a player sees during and after a match: the clock, the running score, the final
 * breakdown, the popups and the buttons. Each test starts a match through the shared fixture,
 * raises game events or clicks a widget, runs frames of virtual time and then reads the widgets
 * back. The network state is the fixture's own flag, read through a hook on the gameplay UI, and
 * requests for the menu are collected instead of being followed. Most flows need the match ended
 * first, as the leaderboard button acts on a finished result.
 */
#include <gtest/gtest.h>

#include "client/match/display/connectivity_issue_popup.hpp"
#include "client/match/display/final_score_screen.hpp"
#include "client/match/display/gameplay_ui.hpp"
#include "client/match/display/no_more_move_popup.hpp"
#include "client/match/display/score_details_ui.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

// Keeps every menu request with its loading-screen flag, so a test can check both that the match
// was left and how.
struct MenuWatcher {
    std::vector<std::pair<GameSceneSO*, bool>> loads;
    void On(GameSceneSO* scene, bool loading) { loads.emplace_back(scene, loading); }
};

class DisplayTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Engine::HapticsService::SetCurrent(&haptics);
        // The hook reads the flag each time it is called, so a test can take the network away and
        // bring it back halfway through.
        GameplayUI::SetReachabilityCheck([this]() -> Engine::Task<bool> { co_return online; });
        EventManager::Get<GameEvent::OnLoadMenu>().Subscribe(&menu, &MenuWatcher::On);
    }
    // The event, the hooks and the haptics slot are static and hold pointers into this fixture or
    // into a test's locals. They are released here, before the base class takes the match down, so
    // that a later test cannot call into a dead object.
    void TearDown() override {
        EventManager::Get<GameEvent::OnLoadMenu>().Unsubscribe(&menu, &MenuWatcher::On);
        GameplayUI::SetReachabilityCheck({});
        GameplayUI::SetLeaderboardOpener({});
        Engine::HapticsService::SetCurrent(nullptr);
        MatchFixture::TearDown();
    }
    // Sends the points as events and not through the controller's Play, which knows one category
    // only; this way a malus can be sent too. Leaving the game then ends the match without waiting
    // for the clock, and the two frames cover the save, which comes a frame after the end.
    void EndMatchWith(std::vector<std::pair<const char*, int>> points) {
        StartMatch();
        RunToClockStart();
        for (auto [key, value] : points) {
            EventManager::Get<GameEvent::OnAddScore>().Invoke(key, value);
        }
        managers.gameManager->LeaveGame();
        RunFrames(2);
    }

    Engine::RecordingHapticsService haptics{false};
    MenuWatcher menu;
    bool online = true;
};

TEST_F(DisplayTest, TheFinalScoreListsTheBreakdownInOrderThenCountsUpTheTotal) {
    Engine::Localization::Main().Set("en", "Game_General", "Score_Match_Match3", "Matches");
    EndMatchWith({{"Score_Match_Match3", 120}, {"Score_Match_Malus", -10}});
    FinalScoreScreen& screen = *managers.finalScoreScreen;
    EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
    // Two categories scored, yet four rows are expected: a category without points is listed as 0.
    // The total is 120 + 0 + 0 - 10 = 110.
    ASSERT_EQ(screen.Rows().size(), 4u);
    ASSERT_TRUE(RunUntil([&] { return screen.IsScoreboardDone(); }, kFps * 30));
    const char* expected[] = {"120", "0", "0", "-10"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.Rows()[i]->_score->GetText(), expected[i]) << i;
    EXPECT_EQ(screen.FinalScoreText()->GetText(), "110");
    // Zero rows are shown at once with a light tap; counted rows vibrate while counting.
    const auto& played = haptics.Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "preset LightImpact"), 2);
    // Three counts vibrate: the rows for 120 and -10, and the total of 110.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& p) { return p.starts_with("constant"); }),
              3);
}

TEST_F(DisplayTest, ATotalOfZeroShowsZeroWithoutACountUp) {
    EndMatchWith({});
    ASSERT_TRUE(
        RunUntil([this] { return managers.finalScoreScreen->IsScoreboardDone(); }, kFps * 30));
    EXPECT_EQ(managers.finalScoreScreen->FinalScoreText()->GetText(), "0");
    // With nothing to count, the success tap is still the last haptic played.
    EXPECT_EQ(haptics.Played().back(), "preset Success");
}

TEST_F(DisplayTest, TheClockShowsAsTextOrAsABarThatEmpties) {
    game._gameDuration = 120.0f;
    StartMatch();
    EXPECT_EQ(managers.clockText->GetText(), "02:00");
    RunToClockStart();
    RunSeconds(30.5);
    // After 30.5 of 120 seconds, 89.5 are left. The text drops the half second and shows 01:29,
    // where rounding up would give 01:30.
    EXPECT_EQ(managers.clockText->GetText(), "01:29");

    // StartMatch builds a second set of managers and a second controller. The first set has to be
    // gone by then, or both would answer the same events.
    Engine::World::Destroy(*managers.root);
    Engine::World::Destroy(controller->GetGameObject());
    RunFrames(1);
    game._timerType = TimerType::Bar;
    StartMatch();
    EXPECT_FLOAT_EQ(managers.clockBar->FillAmount(), 1.0f);
    RunToClockStart();
    RunSeconds(60);
    // 60 of 120 seconds leave the bar half full; the tolerance of 0.01 is 1.2 seconds of play.
    EXPECT_NEAR(managers.clockBar->FillAmount(), 0.5f, 0.01f);
    ASSERT_TRUE(RunUntil([this] { return recorder.Count("OnEndTimer") > 0; }, kFps * 70));
    EXPECT_FLOAT_EQ(managers.clockBar->FillAmount(), 0.0f);
}

TEST_F(DisplayTest, TheShownScoreCountsUpToTheTotalOnAForcedUpdate) {
    StartMatch();
    RunToClockStart();
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 250);
    // Asks for the refresh directly, because the points were sent without a floating number that
    // would trigger it on landing.
    EventManager::Get<GameEvent::RequestForceUpdateScore>().Invoke();
    RunSeconds(0.1);
    // The two checks bracket the count-up: it is still under way after 0.1 seconds and has reached
    // 250 by 0.4 seconds.
    EXPECT_GT(managers.gameplayUI->ShownScore(), 0);
    EXPECT_LT(managers.gameplayUI->ShownScore(), 250);
    RunSeconds(0.3);
    EXPECT_EQ(managers.scoreText->GetText(), "250");
}

TEST_F(DisplayTest, WithoutNetworkTheLeaderboardButtonOffersTheRetryAndKeepsTheFinalScreen) {
    session->Join(8, 8);
    online = false;
    bool opened = false;
    GameplayUI::SetLeaderboardOpener(
        [&](const JoinMatch& match, int total, std::function<void()> back) {
            // Stays false unless the opener receives both the joined match's id and the total that
            // was scored.
            opened = match.match->match_id == 8 && total == 5;
            back();
        });
    EndMatchWith({{"Score_Match_Match3", 5}});
    // The first save goes out when the match ends, before any button is touched. It is asserted
    // because the retry below is compared as the second entry.
    ASSERT_EQ(session->saves.size(), 1u);
    managers.leaderboardButton->Click();
    // The reachability check is a task, so a frame is run before its outcome is looked at.
    RunFrames(1);
    EXPECT_TRUE(managers.connectivityIssuePopup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(managers.finalScoreScreen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu.loads.empty());

    // Retry: the same save is sent again; the retry button waits.
    online = true;
    managers.retryButton->Click();
    // No frame is run between the click and this check: the retry sends its save within the click
    // itself.
    EXPECT_EQ(session->saves.size(), 2u);
    EXPECT_EQ(session->saves[1].score, 5);
    EXPECT_FALSE(managers.retryButton->Interactable());
    // The network is back, but the leaderboard waits for the save to be confirmed, however long
    // that takes.
    RunSeconds(2);
    EXPECT_FALSE(opened);
    session->matchSaved = true;  // the backend answered
    RunFrames(3);
    EXPECT_TRUE(opened);
    RunSeconds(0.5);
    EXPECT_FALSE(managers.connectivityIssuePopup->GetGameObject().ActiveSelf());
    ASSERT_EQ(menu.loads.size(), 1u);
    EXPECT_TRUE(menu.loads[0].second);
}

TEST_F(DisplayTest, ARetryThatIsNotAnsweredOffersTheButtonAgainAfterTenSeconds) {
    session->Join(8, 8);
    online = false;
    EndMatchWith({});
    managers.leaderboardButton->Click();
    RunFrames(1);
    managers.retryButton->Click();
    // 9.5 seconds still find the button locked and 10.5 find it free, which places the release at
    // about ten.
    RunSeconds(9.5);
    EXPECT_FALSE(managers.retryButton->Interactable());
    RunSeconds(1);
    EXPECT_TRUE(managers.retryButton->Interactable());
    EXPECT_TRUE(menu.loads.empty());
    // Closing goes back to the menu with the loading screen.
    managers.connectivityCloseButton->Click();
    ASSERT_EQ(menu.loads.size(), 1u);
    EXPECT_TRUE(menu.loads[0].second);
}

// Saved, but the network is still gone when the leaderboard follows: the popup comes back with
// its retry offered, not greyed out for good.
TEST_F(DisplayTest, APopupShownAgainAfterASavedRetryOffersTheRetry) {
    session->Join(8, 8);
    online = false;
    EndMatchWith({});
    managers.leaderboardButton->Click();
    RunFrames(1);
    // The save is confirmed while the network flag stays off, so the retry succeeds and the
    // leaderboard step after it fails.
    session->matchSaved = true;
    managers.retryButton->Click();
    RunSeconds(1);
    EXPECT_TRUE(managers.connectivityIssuePopup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(managers.retryButton->Interactable());
    EXPECT_TRUE(menu.loads.empty());
}

// No match was joined, so the session returns null match data and there is no leaderboard to open,
// even with the network up.
TEST_F(DisplayTest, WithoutMatchDataTheLeaderboardButtonLeadsToTheMenu) {
    EndMatchWith({});
    managers.leaderboardButton->Click();
    RunFrames(1);
    EXPECT_EQ(menu.loads.size(), 1u);
}

TEST_F(DisplayTest, NoMoreMovesStopsTheClockAndEndsTheMatchThreeRealSecondsLaterEvenPaused) {
    session->Join(2, 2);
    StartMatch();
    RunToClockStart();
    RunSeconds(5);
    managers.noMoreMovePopup->Show();
    EXPECT_EQ(recorder.Count("OnStopTimer"), 1);
    EXPECT_FALSE(managers.timerManager->IsTimerRunning());
    // A time scale of zero stops scaled time only. The end still falls between 2.9 and 3.1
    // seconds, so the popup's delay has to run on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    RunSeconds(2.9);
    EXPECT_EQ(recorder.Count("OnEndGame"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(recorder.Count("OnEndGame"), 1);
    Engine::Time::SetTimeScale(1.0f);
    RunSeconds(1);
    EXPECT_EQ(session->saves.size(), 1u);
    EXPECT_FALSE(managers.noMoreMovePopup->IsShowing());
}

TEST_F(DisplayTest, TheExitButtonShowsInAMatchAndTheSkipButtonInATutorial) {
    session->inTutorial = true;
    StartMatch();
    EXPECT_FALSE(managers.giveUpButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(managers.skipTutorialButton->GetGameObject().ActiveSelf());
    // The flag must change before the event is raised: the controller reads it when the real match
    // starts, and would skip the count-in if it were still set, leaving input off.
    session->inTutorial = false;
    EventManager::Get<GameEvent::OnEndTutorial>().Invoke();
    ASSERT_TRUE(RunUntil([this] { return controller->inputOn; }, kFps * 10));
    EXPECT_TRUE(managers.giveUpButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(managers.skipTutorialButton->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Velmora::Testing
