/*
 * Plays matches from the ready notification to the save and checks how the clock, pause allowance,
 * popup, scoring, session and recovery record affect one another. Most tests start a match, run to
 * the end of the count-in, act, then run frames until an event or a save turns up. Results are
 * read from the managers, the session double, the event recorder and the preference file on disk.
 * Pausing works on three separate things: the time scale, the input gate and the allowance, which
 * runs on real time. Saves need joined match data, so tests that expect one call Join first.
 */
#include <gtest/gtest.h>

#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/lifecycle/give_up_popup.hpp"
#include "client/match/lifecycle/pause_manager.hpp"
#include "client/match/quests/quest_checker.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

using namespace std::chrono_literals;

class MatchLifecycleTest : public MatchFixture {
  protected:
    // Frame of the first line of an event in the recording.
    long FrameOf(const std::string& event) {
        // Gives -1 when the event was not recorded, which callers can tell apart from a real
        // frame.
        auto lines = recorder.LinesOf(event);
        if (lines.empty()) return -1;
        // A recorded line begins with its frame number; stol reads those digits and stops at the
        // first other character.
        return std::stol(lines.front());
    }
};

TEST_F(MatchLifecycleTest, CountInShowsThreeTwoOneGoOverFourAndAHalfSecondsThenStartsTheClock) {
    StartMatch();
    std::vector<std::pair<std::string, long>> shown;  // text and the frame it first appeared
    auto* text = managers.countdownText;
    // StartMatch has already raised the ready notification, so the count-in's first event is in
    // the recording by now.
    const long start = FrameOf("OnStartInitialTimer");
    ASSERT_GE(start, 0);
    ASSERT_TRUE(RunUntil([&] {
        // Sampled before every frame, but stored only when the text differs from the last one, so
        // a "3" that stays up for many frames gives one entry.
        if (text->GetGameObject().ActiveSelf() &&
            (shown.empty() || shown.back().first != text->GetText())) {
            shown.emplace_back(text->GetText(), static_cast<long>(Engine::Time::FrameCount()));
        }
        return recorder.Count("OnStartTimer") == 1;
    }));
    std::vector<std::string> texts;
    for (auto& [t, frame] : shown) texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    // 4.5 s at 60 frames a second, counted from the frame the count-in began.
    EXPECT_NEAR(FrameOf("OnStartTimer") - start, 270, 1);
    EXPECT_FALSE(text->GetGameObject().ActiveSelf());
    EXPECT_FALSE(managers.countdownBackdrop->GetGameObject().ActiveSelf());
    // The clock had shown the full length before, and only counts from now on.
    EXPECT_FLOAT_EQ(managers.timerManager->CurrentTimer(), 120.0f);
    EXPECT_TRUE(managers.timerManager->IsTimerRunning());
    EXPECT_TRUE(controller->inputOn);
}

TEST_F(MatchLifecycleTest, TheClockEndsTheMatchOnceAndTheSaveCarriesScoreDurationAndQuests) {
    // Match data is needed here, because a match without it is not saved.
    session->Join(77, 1234);
    std::vector<std::string> clockTexts;
    StartMatch();
    RunToClockStart();
    controller->Play(30);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        {QuestType::DESTROY_ITEM_NB, QuestData::MATCH3_FRUITS, 5});
    controller->Play(12);
    // Ten seconds more than the 120 s match, so the limit is reached only if the end fails to
    // come.
    ASSERT_TRUE(RunUntil([this] { return !session->saves.empty(); }, kFps * 130));
    // Extra time in which a second end or a second save would show up in the counts below.
    RunSeconds(2);

    EXPECT_EQ(recorder.Count("OnEndTimer"), 1);
    EXPECT_EQ(recorder.Count("OnEndGame"), 1);
    ASSERT_EQ(session->saves.size(), 1u);
    const TestSession::Save& save = session->saves.front();
    // Both plays count: 30 + 12 = 42.
    EXPECT_EQ(save.score, 42);
    // One frame of slack, since the clock moves in steps of 1/60 s.
    EXPECT_NEAR(save.duration, 120.0f, 1.0f / kFps);
    ASSERT_EQ(save.quests.size(), 1u);
    EXPECT_EQ(save.quests[0]->quest_check_game_id, 1);
    EXPECT_EQ(save.quests[0]->quest_check_type, "DESTROY_ITEM_NB");
    // The saved name has no game prefix: MATCH3_FRUITS is written as FRUITS.
    EXPECT_EQ(save.quests[0]->quest_check_data, "FRUITS");
    EXPECT_EQ(save.quests[0]->current_progression, 5);
    // Stop, input off, final score, then the save a frame later.
    auto stop = FrameOf("OnStopTimer"), display = FrameOf("OnDisplayFinalScore");
    // Frames are compared, so this shows that the stop, the end and the final score fall in the
    // same frame.
    EXPECT_EQ(stop, FrameOf("OnEndGame"));
    EXPECT_EQ(display, stop);
    // The end switched input off, so these 5 points are refused and the total stays 42.
    EXPECT_FALSE(controller->Play(5));
    EXPECT_EQ(managers.scoringManager->TotalScore(), 42);
    EXPECT_EQ(session->events, (std::vector<std::string>{"start-token", "end-token"}));
    EXPECT_FALSE(managers.giveUpButton->Interactable());
    EXPECT_TRUE(managers.gameManager->HasGameEnded());
}

TEST_F(MatchLifecycleTest, TheGiveUpButtonIsUsableOnlyWhileTheMatchRuns) {
    BuildScene();
    RunFrames(1);
    EXPECT_FALSE(managers.giveUpButton->Interactable());
    // No frame runs between this and the checks, so the button must become usable within the
    // notification itself.
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    EXPECT_TRUE(managers.giveUpButton->Interactable());
    EXPECT_TRUE(managers.gameManager->GameStarted());
}

TEST_F(MatchLifecycleTest, TheSharedGeneratorIsSeededWithTheMatchSeedJustBeforeThePlayfield) {
    session->Join(5, 4242);
    StartMatch();
    const std::vector<int> first = controller->boardDraws;
    // Seeding again replays the sequence from its start. The lists agree only if nothing drew from
    // the shared generator between the match's seeding and the playfield.
    Engine::SharedRandom::Seed(4242);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(Engine::SharedRandom::RangeInt(0, 5));
    EXPECT_EQ(first, expected);
}

TEST_F(MatchLifecycleTest, PauseFreezesTheClockWhileTheAllowanceRunsOnRealTime) {
    StartMatch();
    RunToClockStart();
    // Moves the clock off its full length, so a clock that was reset by the pause would be
    // noticed.
    RunSeconds(10);
    const float clockBefore = managers.timerManager->CurrentTimer();
    const float allowanceBefore = managers.pauseManager->PauseTimer();

    managers.giveUpButton->Click();
    EXPECT_TRUE(managers.giveUpPopup->IsShowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(controller->inputOn);
    // Frames still run while paused; only scaled time stands still. That is why the allowance
    // drops by 30 s and the match clock by none.
    RunSeconds(30);
    EXPECT_FLOAT_EQ(managers.timerManager->CurrentTimer(), clockBefore);
    // The slack of 0.05 s is three frames.
    EXPECT_NEAR(managers.pauseManager->PauseTimer(), allowanceBefore - 30.0f, 0.05f);
    EXPECT_EQ(managers.giveUpPopup->AllowanceText(),
              "Pause " + GiveUpPopup::FormatAllowance(managers.pauseManager->PauseTimer()));

    // A game turning its input back on underneath the popup is held off by the gate.
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_FALSE(controller->inputOn);

    managers.resumeButton->Click();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(controller->inputOn);
    // About 110 s of play remain at this point, so 130 s is enough.
    ASSERT_TRUE(RunUntil([this] { return !recorder.LinesOf("OnEndTimer").empty(); }, kFps * 130));
    // However long the pause, the play time is the match length.
    EXPECT_NEAR(managers.timerManager->GameDuration(), 120.0f, 1.0f / kFps);
}

TEST_F(MatchLifecycleTest, WhenTheAllowanceRunsOutUnderThePopupTheMatchRunsOnWithInputOff) {
    BuildScene();
    // The allowance has to be set between building the scene and the ready notification, so the
    // steps of StartMatch are written out here.
    managers.pauseManager->SetStartPauseTimer(5);
    recorder.Start();
    RunFrames(1);
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    RunToClockStart();
    managers.giveUpButton->Click();
    RunSeconds(3);
    // The count-in used about 4.5 of the 5 seconds, so roughly half a second was left at the
    // click. The clock is therefore already running again when this value is read.
    const float frozen = managers.timerManager->CurrentTimer();
    RunSeconds(3);
    EXPECT_TRUE(managers.pauseManager->IsTimerEnded());
    EXPECT_FLOAT_EQ(managers.pauseManager->PauseTimer(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(managers.giveUpPopup->IsShowing());
    EXPECT_FALSE(controller->inputOn);
    RunSeconds(2);
    // Five seconds of play lie between the two readings, so the drop is well over the one second
    // asked for.
    EXPECT_LT(managers.timerManager->CurrentTimer(), frozen - 1.0f);
    EXPECT_EQ(managers.giveUpPopup->AllowanceText(), "Pause 00:00:00");

    // Hiding now brings input back but leaves the time scale alone; showing again
    // only stops input.
    managers.resumeButton->Click();
    EXPECT_TRUE(controller->inputOn);
    managers.giveUpButton->Click();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controller->inputOn);

    // The clock's end closes the popup and ends the match; input stays off.
    ASSERT_TRUE(RunUntil([this] { return recorder.Count("OnEndGame") > 0; }, kFps * 130));
    RunFrames(2);
    EXPECT_FALSE(managers.giveUpPopup->IsShowing());
    EXPECT_FALSE(controller->inputOn);
    // Closing the popup lifts the block, yet input stays off because the match has ended.
    EXPECT_FALSE(MatchInputGate::IsBlocked());
}

TEST_F(MatchLifecycleTest, GivingUpSavesOnceWithTheDurationSoFarAndReportsTheQuitAfterTheEnd) {
    session->Join(9, 1);
    StartMatch();
    RunToClockStart();
    controller->Play(25);
    RunSeconds(40);
    managers.giveUpButton->Click();
    // Time under the popup is not play time, so the saved duration stays near 40 s and not 45.
    RunSeconds(5);
    managers.leaveButton->Click();
    // Points after leaving (a bonus still running) do not count.
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 100);
    // Leaves time for the save and the quit token, which are not expected within the click itself.
    RunSeconds(1);

    EXPECT_EQ(recorder.Count("OnEndGame"), 1);
    ASSERT_EQ(session->saves.size(), 1u);
    EXPECT_EQ(session->saves[0].score, 25);
    EXPECT_NEAR(session->saves[0].duration, 40.0f, 2.0f / kFps);
    // The order matters: the end token comes before the quit token.
    EXPECT_EQ(session->events,
              (std::vector<std::string>{"start-token", "end-token", "quit-token"}));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controller->inputOn);
    // The clock no longer runs out into a second end.
    RunSeconds(90);
    // 40 s played and 90 s more make 130, past the 120 s length, so a clock that was still running
    // would have raised OnEndTimer by now.
    EXPECT_EQ(recorder.Count("OnEndTimer"), 0);
    EXPECT_EQ(session->saves.size(), 1u);
}

// Every way a second end can arrive: it is acted on once, and saves once.
TEST_F(MatchLifecycleTest, ASecondEndOfTheMatchSendsNoSecondSave) {
    // The three ends arrive with frames between them, so the later ones also meet a match whose
    // save has already gone out.
    session->Join(3, 3);
    StartMatch();
    RunToClockStart();
    managers.giveUpButton->Click();
    managers.leaveButton->Click();
    EventManager::Get<GameEvent::OnEndGame>().Invoke();  // the no-more-moves popup's own end
    RunFrames(3);
    EventManager::Get<GameEvent::OnEndTimer>().Invoke();  // the clock in the same stretch
    RunFrames(3);
    EXPECT_EQ(session->saves.size(), 1u);
    // Counts what the manager asked for, so a repeat dropped further along would still show here.
    EXPECT_EQ(managers.gameManager->SaveRequests(), 1);
}

TEST_F(MatchLifecycleTest, RetryResendsTheSameResultOnlyAfterTheEnd) {
    session->Join(3, 3);
    StartMatch();
    RunToClockStart();
    controller->Play(7);
    // The match is still running, so there is no result to send and the request is ignored.
    EventManager::Get<GameEvent::RetrySavingMatch>().Invoke();
    EXPECT_TRUE(session->saves.empty());
    managers.giveUpPopup->LeaveGame();
    // The first save goes out a frame after the end, so it must be through before the retry.
    RunFrames(2);
    EventManager::Get<GameEvent::RetrySavingMatch>().Invoke();
    // Checked straight after the event: the retry sends within the call, with the stored score and
    // duration and not freshly measured ones.
    ASSERT_EQ(session->saves.size(), 2u);
    EXPECT_EQ(session->saves[1].score, session->saves[0].score);
    EXPECT_FLOAT_EQ(session->saves[1].duration, session->saves[0].duration);
}

TEST_F(MatchLifecycleTest, WithoutMatchDataNothingIsSavedAndNoRecoveryKeyIsWritten) {
    StartMatch();
    RunToClockStart();
    managers.gameManager->LeaveGame();
    RunFrames(3);
    EXPECT_TRUE(session->saves.empty());
    // Checks that the key is absent, not that it is 0: without match data the record is never
    // begun.
    EXPECT_FALSE(OnDisk().HasKey(RecoveryKeys::LastMatchOngoing));
}

struct BackgroundCase {
    const char* name;
    int allowance;
    std::chrono::seconds away;
    // The count-in has already used some of the allowance, so the drop is compared.
    float expectedAllowanceDrop;
    // Seconds taken off the match clock during the stay; zero as long as some allowance was left
    // at its start.
    float expectedClockLoss;
    bool frozenOnReturn;  // allowance left: the match is still paused under the popup
};

// Joins the match fixture to a parameter source, which TEST_P needs in order to run its body once
// for each case.
class BackgroundTest : public MatchLifecycleTest,
                       public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, TimeAwayComesOffTheAllowanceOrOnceItRanOutOffTheClock) {
    const BackgroundCase& c = GetParam();
    BuildScene();
    managers.pauseManager->SetStartPauseTimer(c.allowance);
    RunFrames(1);
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    RunToClockStart();
    if (c.allowance == 0) RunFrames(2);  // let the allowance run out first
    const float clockBefore = managers.timerManager->CurrentTimer();
    const float allowanceBefore = managers.pauseManager->PauseTimer();

    // No frame runs before the popup is checked, so it must open within the pause call.
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(managers.giveUpPopup->IsShowing());
    // A stay of 60 s becomes 60.4 s on the clock, and 60 s are charged.
    sleepClock->Advance(c.away + 400ms);  // fractions of a second are dropped
    engine->SetApplicationPaused(false);

    EXPECT_NEAR(allowanceBefore - managers.pauseManager->PauseTimer(), c.expectedAllowanceDrop,
                0.05f);
    // No frame runs between the two clock readings, so the whole difference comes from the stay.
    EXPECT_NEAR(clockBefore - managers.timerManager->CurrentTimer(), c.expectedClockLoss, 0.05f);
    EXPECT_TRUE(managers.giveUpPopup->IsShowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), c.frozenOnReturn ? 0.0f : 1.0f);
}

// The count-in takes about 4.5 s off each allowance first. With 300, 295.5 s are left and the stay
// takes 60. With 30, only 25.5 s are left, so the stay takes those and the remaining 34.5 s are
// not charged to the clock. With 0, the allowance was out before the stay, so all 60 s come off
// the clock.
INSTANTIATE_TEST_SUITE_P(
    Away, BackgroundTest,
    ::testing::Values(BackgroundCase{"AllowanceLeft", 300, 60s, 60.0f, 0.0f, true},
                      BackgroundCase{"AllowanceUsedUpByTheStay", 30, 60s, 25.5f, 0.0f, false},
                      BackgroundCase{"AllowanceAlreadyOut", 0, 60s, 0.0f, 60.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchLifecycleTest, AClockThatGoesBackwardsAddsNoTime) {
    StartMatch();
    RunToClockStart();
    const float allowance = managers.pauseManager->PauseTimer();
    engine->SetApplicationPaused(true);
    // An hour backwards. Charging the raw difference would add 3600 s to the allowance, so a
    // negative stay has to count as zero.
    sleepClock->Advance(-std::chrono::seconds(3600));
    engine->SetApplicationPaused(false);
    EXPECT_NEAR(managers.pauseManager->PauseTimer(), allowance, 0.05f);
}

TEST_F(MatchLifecycleTest, BackgroundDuringATutorialOrAfterTheEndShowsNoPopup) {
    session->inTutorial = true;
    StartMatch();
    // In a tutorial no match is running, so going to the background has nothing to pause.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_FALSE(managers.giveUpPopup->IsShowing());

    // The flag must be off before OnEndTutorial, because the controller checks it on OnStartGame
    // and would otherwise skip the count-in.
    session->inTutorial = false;
    EventManager::Get<GameEvent::OnEndTutorial>().Invoke();
    ASSERT_TRUE(RunUntil([this] { return controller->inputOn; }, kFps * 10));
    // Now the match is over, the second state in which the popup must stay away.
    managers.gameManager->LeaveGame();
    RunFrames(2);
    engine->SetApplicationPaused(true);
    EXPECT_FALSE(managers.giveUpPopup->IsShowing());
    engine->SetApplicationPaused(false);
}

TEST_F(MatchLifecycleTest, TheTutorialEndsInAResetThenARealMatchWithItsCountIn) {
    session->Join(11, 99);
    session->inTutorial = true;
    std::vector<std::pair<bool, double>> loading;
    // Notes each loading screen change with its unscaled time, so the length of the showing can be
    // worked out.
    struct LoadingWatcher {
        std::vector<std::pair<bool, double>>* seen;
        void On(GameSceneSO*, bool shown) {
            seen->emplace_back(shown, Engine::Time::UnscaledTime());
        }
    } watcher{&loading};
    EventManager::Get<GameEvent::OnToggleLoadingScreen>().Subscribe(&watcher, &LoadingWatcher::On);
    StartMatch();

    // In a tutorial the ready notification does not start the game; that waits for OnEndTutorial.
    EXPECT_EQ(controller->starts, 0);
    EXPECT_FALSE(managers.gameManager->GameStarted());
    // Tutorial points never reach the recovery record.
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 50);
    RunSeconds(2);
    // The default of -1 tells a missing key from a stored 0, so this shows that the record exists
    // and that the 50 points are not in it.
    EXPECT_EQ(OnDisk().GetInt(RecoveryKeys::LastScoreSaved, -1), 0);
    EXPECT_EQ(OnDisk().GetInt(RecoveryKeys::LastMatchOngoing), 1);

    session->inTutorial = false;
    EventManager::Get<GameEvent::OnEndTutorial>().Invoke();
    ASSERT_TRUE(RunUntil([this] { return controller->inputOn; }, kFps * 10));
    // The event holds the address of a local, so the subscription must end before this scope does.
    EventManager::Get<GameEvent::OnToggleLoadingScreen>().Unsubscribe(&watcher,
                                                                      &LoadingWatcher::On);

    ASSERT_EQ(loading.size(), 2u);
    EXPECT_TRUE(loading[0].first);
    EXPECT_FALSE(loading[1].first);
    // Once shown, the loading screen stays up for at least two seconds, even though the reset
    // itself is quick.
    EXPECT_GE(loading[1].second - loading[0].second, 2.0);
    EXPECT_EQ(controller->resets, 1);
    EXPECT_EQ(controller->starts, 1);
    EXPECT_TRUE(managers.gameManager->GameStarted());
    // The 50 tutorial points are gone: the real match counts from zero.
    EXPECT_EQ(managers.scoringManager->TotalScore(), 0);
    EXPECT_EQ(recorder.Count("OnStartTimer"), 1);
}

TEST_F(MatchLifecycleTest, AnEndRaisedInsideATutorialIsNotAMatchEnd) {
    session->Join(11, 99);
    session->inTutorial = true;
    StartMatch();
    // Raised by hand, as a game might do when its tutorial board is finished.
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    RunFrames(3);
    EXPECT_TRUE(session->saves.empty());
    EXPECT_FALSE(managers.gameManager->HasGameEnded());
}

// What a kill leaves on disk: the recovery record of the match as it stood.
TEST_F(MatchLifecycleTest, AKillLeavesTheRecoveryRecordOnDisk) {
    // Left on disk as if by an earlier match, to show that a new match overwrites it.
    Engine::PreferenceStore::Main().SetFloat(RecoveryKeys::LastMatchDuration, 99.0f);  // stale
    Engine::PreferenceStore::Main().Save();
    session->Join(123, 5);
    StartMatch();
    {
        Engine::PreferenceStore disk = OnDisk();
        EXPECT_EQ(disk.GetInt(RecoveryKeys::LastMatchOngoing), 1);
        EXPECT_EQ(disk.GetInt(RecoveryKeys::LastMatchID), 123);
        // A default of -1 rules out a missing key: the stale 99 was replaced by a written 0, even
        // before the count-in is over.
        EXPECT_FLOAT_EQ(disk.GetFloat(RecoveryKeys::LastMatchDuration, -1), 0.0f);
    }
    RunToClockStart();
    controller->Play(40);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        {QuestType::DESTROY_ITEM_NB, QuestData::MATCH3_KIWI, 3});
    RunSeconds(20);
    // Opens the file again, since the store read earlier holds the values from before play.
    Engine::PreferenceStore disk = OnDisk();
    EXPECT_EQ(disk.GetInt(RecoveryKeys::LastScoreSaved), 40);
    // Saved at most a second behind.
    EXPECT_NEAR(disk.GetFloat(RecoveryKeys::LastMatchDuration), 20.0f, 1.1f);
    // Quests are kept as text, so the test looks for the quoted name without depending on the rest
    // of the format.
    EXPECT_NE(disk.GetString(RecoveryKeys::LastQuestDetailsSaved).find("\"KIWI\""),
              std::string::npos);
}

TEST_F(MatchLifecycleTest, RunningValuesAreSavedAboutOncePerSecondNotEveryFrame) {
    session->Join(1, 1);
    StartMatch();
    RunToClockStart();
    // The count-in and start-up may have saved as well, so only the increase is compared.
    const int before = RecoveryPreferences::SaveCount();
    RunSeconds(10);
    const int saves = RecoveryPreferences::SaveCount() - before;
    // Ten seconds give ten saves; one either way allows for where the first save falls within its
    // second.
    EXPECT_GE(saves, 9);
    EXPECT_LE(saves, 11);
}

TEST_F(MatchLifecycleTest, SameSeedAndSamePlayGiveTheSameRecording) {
    // Plays one full match and returns the hash of its recording, leaving the scene empty for the
    // next call.
    auto play = [this](int seed) {
        session->Join(1, seed);
        StartMatch();
        RunToClockStart();
        for (int i = 0; i < 20; ++i) {
            // The points also come from the shared generator, so the seed shapes the scores and
            // not just the playfield.
            controller->Play(Engine::SharedRandom::RangeInt(1, 50));
            RunSeconds(1);
        }
        RunUntil([this] { return recorder.Count("OnEndGame") > 0; }, kFps * 130);
        // Taken before Clear, which empties the recording for the next run.
        std::string hash = recorder.Hash();
        recorder.Stop();
        recorder.Clear();
        // Both roots must go, or the old managers and controller would answer the next match's
        // events too.
        Engine::World::Destroy(*managers.root);
        Engine::World::Destroy(controller->GetGameObject());
        RunFrames(1);
        return hash;
    };
    const std::string first = play(31);
    // Runs on the same engine and preference file as the first match, so equal hashes also show
    // that nothing carried over from it.
    const std::string second = play(31);
    const std::string other = play(32);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace Velmora::Testing

namespace Velmora::Testing {
namespace {

// A game scene that holds only the stand-in controller still plays a whole match, with the
// scoring categories of the game it was given.
TEST_F(MatchLifecycleTest, ThePlaceholderControllerPlaysAWholeMatchOnTheClock) {
    session->Join(4, 4);
    // Set before the ready notification hands the game to the managers; 30 s keeps the run short.
    game._gameDuration = 30.0f;
    Engine::World::BeginBuild();
    managers = BuildGameplayManagers();
    Engine::GameObject& scene = Engine::GameObject::Create("SolitaireGame");
    auto& placeholder = scene.AddComponent<PlaceholderGameController>();
    // Stands in for a real game's own scoring set-up; the controller runs the function it was
    // given.
    placeholder.SetScoringSetup([] { SolitaireScoringSettingsSO().Initialize(); });
    Engine::World::EndBuild({managers.root, &scene});
    recorder.Start();
    RunFrames(1);
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    // The six categories come from the solitaire set-up, although the game passed in is the
    // fixture's Match 3 one.
    EXPECT_EQ(managers.scoringManager->GetScoreDetails().size(), 6u);
    // Asks the placeholder itself, because the fixture's controller pointer is null in this test.
    ASSERT_TRUE(RunUntil([&] { return placeholder.IsInputOn(); }, kFps * 10));
    ASSERT_TRUE(RunUntil([this] { return !session->saves.empty(); }, kFps * 40));
    EXPECT_TRUE(placeholder.HasEnded());
    EXPECT_NEAR(session->saves[0].duration, 30.0f, 1.0f / kFps);
    // The placeholder makes no plays, and a score of zero is still saved.
    EXPECT_EQ(session->saves[0].score, 0);
}

}  // namespace
}  // namespace Velmora::Testing

namespace Velmora::Testing {
namespace {

// Loaded as a scene, the managers wake in their scene order and run a match.
TEST_F(MatchLifecycleTest, TheGameplayManagersSceneLoadsAndRunsAMatch) {
    session->Join(6, 6);
    game._gameDuration = 10.0f;
    Engine::SceneRegistry::Register("GameplayManagers", BuildGameplayManagersScene);
    // The second scene holds only the placeholder, which is enough to answer the managers' events.
    Engine::SceneRegistry::Register("Match3Game", [](Engine::Scene&) {
        Engine::GameObject::Create("Match3Game").AddComponent<PlaceholderGameController>();
    });
    Engine::SceneManager::LoadAsync("GameplayManagers", 100);
    Engine::SceneManager::LoadAsync("Match3Game");
    // Both loads must be finished before the ready notification, or it would find no one
    // listening; 20 frames are allowed for them.
    ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::PendingOperations() == 0; }, 20));
    recorder.Start();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    // The count-in and the play take about 4.5 + 10 = 14.5 s, inside the 20 s limit. The fixture's
    // managers member is not filled here, so the results come from the session and the recorder.
    ASSERT_TRUE(RunUntil([this] { return !session->saves.empty(); }, kFps * 20));
    EXPECT_EQ(recorder.Count("OnStartTimer"), 1);
    EXPECT_NEAR(session->saves[0].duration, 10.0f, 1.0f / kFps);
}

}  // namespace
}  // namespace Velmora::Testing
