/*
 * Checks the parts of a match that count something: the clock, the score keeper and its tables,
 * the floating score numbers, the quest progress and the decision drawn from a save's answer. Pure
 * functions are tested with rows of inputs; the rest starts a match through the fixture, sends
 * events through EventManager and reads the managers, the event recorder and the preference store.
 * Game time moves by running frames, so many expected values depend on the durations that were run
 * before them and hold only in that order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/save_outcome.hpp"
#include "client/match/lifecycle/give_up_popup.hpp"
#include "client/match/quests/quest_checker.hpp"
#include "client/match/scoring/score_number.hpp"
#include "client/match/scoring/score_number_crowd.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

TEST(ClockTextTest, WholeSecondsAsMinutesAndSecondsAndHoursForTheAllowance) {
    // Fractions are cut, not rounded: 59.9 shows 00:59 and 0.4 shows 00:00. Negative time shows as
    // zero, and 605 seconds are ten minutes and five seconds.
    const std::pair<float, const char*> clock[] = {
        {120.0f, "02:00"}, {59.9f, "00:59"}, {0.4f, "00:00"}, {-3.0f, "00:00"}, {605.0f, "10:05"}};
    for (auto [seconds, text] : clock)
        EXPECT_EQ(TimerManager::FormatClock(seconds), text) << seconds;
    // The allowance adds hours: 3725.5 is 3600 + 120 + 5.5, hence 01:02:05 with the half second
    // cut.
    const std::pair<float, const char*> allowance[] = {
        {900.0f, "00:15:00"}, {3725.5f, "01:02:05"}, {-1.0f, "00:00:00"}};
    for (auto [seconds, text] : allowance) {
        EXPECT_EQ(GiveUpPopup::FormatAllowance(seconds), text) << seconds;
    }
}

// Runs past the start of the match to the moment the clock starts, so each test begins with a
// running clock of 120 seconds.
class TimerTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        RunToClockStart();
    }
    TimerManager& Timer() { return *managers.timerManager; }
    // Stops on the first frame at or below the given time, so the clock can stand up to about one
    // frame under it. The limit of 200 seconds of frames leaves room for the 120-second clock and
    // added time. A failed assertion leaves only this helper, not the calling test.
    void RunTo(float remaining) {
        ASSERT_TRUE(RunUntil([&] { return Timer().CurrentTimer() <= remaining; }, kFps * 200));
    }
};

TEST_F(TimerTest, RemovingMoreTimeThanIsLeftEndsTheClockOnTheNextFrame) {
    RunTo(3.0f);
    // About 3 seconds minus 5 is held at 0 instead of going negative. The event itself does not
    // report the end; the clock does so on its next frame, and only once however many frames
    // follow.
    EventManager::Get<GameEvent::OnAddTimer>().Invoke(-5.0f);
    EXPECT_FLOAT_EQ(Timer().CurrentTimer(), 0.0f);
    EXPECT_EQ(recorder.Count("OnEndTimer"), 0);
    RunFrames(1);
    EXPECT_EQ(recorder.Count("OnEndTimer"), 1);
    RunFrames(5);
    EXPECT_EQ(recorder.Count("OnEndTimer"), 1);
}

TEST_F(TimerTest, AddedTimeLengthensThePlayTimeAndIsIgnoredOnceTheClockStopped) {
    EventManager::Get<GameEvent::OnAddTimer>().Invoke(10.0f);
    ASSERT_TRUE(RunUntil([this] { return recorder.Count("OnEndTimer") > 0; }, kFps * 200));
    // The 120-second clock plus the added 10 gives 130. The tolerance is one frame, since the end
    // is noticed on a frame boundary.
    EXPECT_NEAR(Timer().GameDuration(), 130.0f, 1.0f / kFps);
    EventManager::Get<GameEvent::OnAddTimer>().Invoke(10.0f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(Timer().CurrentTimer(), 0.0f);
    EXPECT_FALSE(Timer().IsTimerRunning());
}

TEST_F(TimerTest, TheLastStretchWarnsOnceAndStoppingTheClockEndsTheWarnings) {
    // 31 and 29 lie on either side of the point where the warning switches on.
    RunTo(31.0f);
    EXPECT_FALSE(Timer().IsEndFeedbackOn());
    RunTo(29.0f);
    EXPECT_TRUE(Timer().IsEndFeedbackOn());
    RunSeconds(1);
    EXPECT_GT(managers.endTimerFeedback->Alpha(), 0.0f);
    RunTo(9.9f);
    EXPECT_TRUE(Timer().IsLastStretchFeedbackOn());
    // The first pulse came at 10 s, about 0.1 s before this wait. After 3.05 s more, some 3.15 s
    // have passed since then, so pulses at 0, 1, 2 and 3 seconds make four. The extra 0.05 keeps
    // the count clear of the boundary.
    RunSeconds(3.05);
    EXPECT_EQ(Timer().PulseCount(), 4);  // one at 10 s, then one per real second

    // Paused: the clock stands still, pulses still start every real second.
    Engine::Time::SetTimeScale(0.0f);
    const float frozen = Timer().CurrentTimer();
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Timer().CurrentTimer(), frozen);
    // Two more real seconds bring the time since the first pulse to about 5.15 s, which makes six,
    // although the clock itself has not moved.
    EXPECT_EQ(Timer().PulseCount(), 6);
    // The time scale is global, so it goes back to 1 before anything else runs.
    Engine::Time::SetTimeScale(1.0f);

    // A stopped clock is not a finished one: the glow fades to 0, no more pulses come, and the end
    // event is not raised even after further seconds.
    EventManager::Get<GameEvent::OnStopTimer>().Invoke();
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(managers.endTimerFeedback->Alpha(), 0.0f);
    const int pulses = Timer().PulseCount();
    RunSeconds(3);
    EXPECT_EQ(Timer().PulseCount(), pulses);
    EXPECT_EQ(recorder.Count("OnEndTimer"), 0);
}

TEST_F(TimerTest, TheRemainingTimeIsMirroredIntoTheSessionEveryFrame) {
    RunSeconds(20);
    EXPECT_FLOAT_EQ(session->currentTimer, Timer().CurrentTimer());
    // The start is reported once, while the mirrored time follows on every frame.
    auto states = recorder.LinesOf("OnStartTimer");
    EXPECT_EQ(states.size(), 1u);
}

// Stops after StartMatch and does not wait for the clock, because the score keeper takes points
// before it runs.
class ScoringTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }
    ScoringManager& Scoring() { return *managers.scoringManager; }
};

TEST_F(ScoringTest, InitializeListsEveryCategoryAtZeroInDeclarationOrder) {
    // The details are an ordered list, so this comparison also fixes the order in which the
    // categories are shown.
    const ScoringManager::ScoreDetails expected{{"Score_Match_Match3", 0},
                                                {"Score_Match_Match4", 0},
                                                {"Score_Match_Match5", 0},
                                                {"Score_Match_Malus", 0}};
    EXPECT_EQ(Scoring().GetScoreDetails(), expected);
}

TEST_F(ScoringTest, PointsAddUpPerCategoryPenaltiesGoNegativeAndResetEmptiesTheBreakdown) {
    // The penalty comes first on purpose: the total may go below zero and is not held at 0.
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Malus", -10);
    EXPECT_EQ(Scoring().TotalScore(), -10);
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match4", 20);
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match4", 5);
    // A category that the table does not declare is accepted and added after the declared ones.
    // The total is then -10 + 20 + 5 + 1 = 16, and the same number is stored for recovery.
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Extra", 1);
    EXPECT_EQ(Scoring().PointsOf("Score_Match_Match4"), 25);
    EXPECT_EQ(Scoring().TotalScore(), 16);
    EXPECT_EQ(Scoring().GetScoreDetails().back().first, "Extra");
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(RecoveryKeys::LastScoreSaved), 16);

    EventManager::Get<GameEvent::ResetScore>().Invoke();
    // A reset removes the categories altogether, unlike the start of a match, which lists them at
    // zero.
    EXPECT_TRUE(Scoring().GetScoreDetails().empty());
    EXPECT_EQ(Scoring().TotalScore(), 0);
    // With -1 as the default, a 0 here means that the reset wrote the key and did not delete it.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(RecoveryKeys::LastScoreSaved, -1), 0);
}

TEST_F(ScoringTest, PointsAfterTheEndChangeNothingAndResetDoesNotReopenTheKeeper) {
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 30);
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 30);
    EXPECT_EQ(Scoring().TotalScore(), 30);
    EXPECT_EQ(Scoring().PointsOf("Score_Match_Match3"), 30);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(RecoveryKeys::LastScoreSaved), 30);
    // The reset clears the 30 points but leaves the keeper closed, so the next 30 are dropped and
    // the total stays 0.
    EventManager::Get<GameEvent::ResetScore>().Invoke();
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Score_Match_Match3", 30);
    EXPECT_EQ(Scoring().TotalScore(), 0);
}

struct ForceUpdateWatcher {
    std::vector<int> totals;
    void On(int total) { totals.push_back(total); }
};

TEST_F(ScoringTest, TheDeferredSendCountsAtOnceAndRefreshesTheDisplayOneFrameLater) {
    ForceUpdateWatcher watcher;
    EventManager::Get<GameEvent::ForceUpdateScore>().Subscribe(&watcher, &ForceUpdateWatcher::On);
    Match3ScoringSettingsSO table;
    Engine::Task<> send = table.SendScore({Match3ScoringCategories::Match5, 15}, 40);
    // The call runs up to its first wait at once, so the points count before any frame. The second
    // argument is what is scored: 40, not the 15 in the table entry.
    EXPECT_EQ(Scoring().TotalScore(), 40);
    EXPECT_TRUE(watcher.totals.empty());
    // The display event must come within these frames, once, and carry the total of 40.
    RunFrames(2);
    EXPECT_EQ(watcher.totals, std::vector<int>{40});
    EventManager::Get<GameEvent::ForceUpdateScore>().Unsubscribe(&watcher, &ForceUpdateWatcher::On);
}

TEST(ComboMultiplierTest, FirstStepHoldingTheCountElseThePreviousValue) {
    Match3ScoringSettingsSO table;
    // Ranges include both ends and the first match wins: 5 lies in {3, 5} and in {5, 9} and gives
    // 1.5, while 9 gives 2.0. A count of 12 lies in none, so the 7.0 passed in comes back
    // unchanged.
    table._combos = {{{1, 2}, 1.0f}, {{3, 5}, 1.5f}, {{5, 9}, 2.0f}};
    const std::pair<int, float> cases[] = {{1, 1.0f}, {3, 1.5f}, {5, 1.5f}, {9, 2.0f}, {12, 7.0f}};
    for (auto [combo, mult] : cases) EXPECT_FLOAT_EQ(table.ComboMultiplier(combo, 7.0f), mult);
}

TEST(ScoringTableAssetTest, EntriesAndCombosAreReadFromTheAsset) {
    // Categories are stored as numbers, and 3 has to read back as Swap. Reordering the enum would
    // therefore change the meaning of existing assets.
    const nlohmann::json asset = nlohmann::json::parse(R"({
        "_positiveScoreVFX": "ScorePlus", "_match3": {"scoringCategory": 0, "scoreToAdd": 10},
        "_wrongSwap": {"scoringCategory": 3, "scoreToAdd": -10},
        "_combos": [{"combo": [1, 3], "mult": 1.5}]})");
    Match3ScoringSettingsSO table = Match3ScoringSettingsSO::FromAsset(asset);
    EXPECT_EQ(table._positiveScoreVFX, "ScorePlus");
    EXPECT_EQ(table._match3.scoreToAdd, 10);
    EXPECT_EQ(table._wrongSwap.scoringCategory, Match3ScoringCategories::Swap);
    EXPECT_EQ(table._wrongSwap.scoreToAdd, -10);
    ASSERT_EQ(table._combos.size(), 1u);
    EXPECT_EQ(table._combos[0].combo, (std::pair<int, int>{1, 3}));
    // 3 x 10.9 is 32.7, cut to 32. The cut comes after the multiplication; cutting the time to 10
    // first would give 30.
    EXPECT_EQ(SolitaireScoringSettingsSO::TimeBonus({SolitaireScoringCategories::Time, 3}, 10.9f),
              32);
}

TEST(ScoreNumberTextTest, PositivePointsCarryAPlusSign) {
    EXPECT_EQ(ScoreNumber::FormatScore(12), "+12");
    EXPECT_EQ(ScoreNumber::FormatScore(0), "0");
    EXPECT_EQ(ScoreNumber::FormatScore(-10), "-10");
}

class ScoreNumberTest : public MatchFixture {
  protected:
    // Creates a number with its own text in the group "gems" and starts it at the given place. The
    // group, the method and the limits are set before Initialize, because a victim already knows
    // its absorber when this returns.
    ScoreNumber& Make(const char* name, CombinationMethod method, Engine::Vector3 at, int points,
                      float displayDuration = 0.0f) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        Engine::Text& text = object.AddComponent<Engine::Text>();
        auto& number = object.AddComponent<ScoreNumber>();
        number._score = &text;
        number._spamGroup = "gems";
        number._enableCombination = true;
        number._combinationMethod = method;
        number._minX = -1, number._maxX = 1, number._minY = 0, number._maxY = 2;
        number._speed = 0;  // no drift, so the distances stay as placed
        number.displayDuration_ = displayDuration;
        number.Initialize(points, at);
        return number;
    }
    void TearDown() override {
        // The dictionary is static and would carry this test's numbers into the next one, so it is
        // emptied before the fixture tears the match down.
        ScoreNumber::spawnGroupDictionary.clear();
        MatchFixture::TearDown();
    }
};

TEST_F(ScoreNumberTest, NumbersOfOneGroupMergeIntoTheAbsorberWhichShowsTheSum) {
    // The victim 5 units away is paired with the absorber; the one at 50 is out of reach and stays
    // on its own.
    ScoreNumber& absorber = Make("A", CombinationMethod::IS_ABSORBER, {0, 0, 0}, 10);
    ScoreNumber& victim = Make("V", CombinationMethod::IS_VICTIM, {5, 0, 0}, 7);
    ScoreNumber& far = Make("F", CombinationMethod::IS_VICTIM, {50, 0, 0}, 3);
    EXPECT_EQ(victim.MyAbsorber(), &absorber);
    EXPECT_EQ(far.MyAbsorber(), nullptr);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(victim.GetTransform().Position().x, 5.0f);  // waits for the spawn delay
    // 0.4 + 1.3 = 1.7 s covers the victim's 0.5 s wait and its 1 s flight, so 10 + 7 has been
    // added up.
    RunSeconds(1.3);
    EXPECT_EQ(absorber.Number, 17);
    // The sum is in Number before the text shows it, so the text gets a little longer.
    RunSeconds(0.6);
    EXPECT_EQ(absorber._score->GetText(), "17");
    // The absorber and the far number remain in the group; the merged victim has left it.
    EXPECT_EQ(ScoreNumber::spawnGroupDictionary["gems"].size(), 2u);
}

TEST_F(ScoreNumberTest, AtMostThreeNumbersAreDrawnAndNoneOverTheFinalScore) {
    std::vector<ScoreNumber*> numbers;
    for (int i = 0; i < 5; ++i) {
        // Far apart, so none merges: the crowd alone decides what is drawn.
        numbers.push_back(&Make("N", CombinationMethod::IS_VICTIM, {i * 100.0f, 0, 0}, i + 1));
    }
    RunSeconds(0.1);
    int drawn = 0;
    for (ScoreNumber* number : numbers) drawn += number->_score->Enabled() ? 1 : 0;
    EXPECT_EQ(drawn, 3);
    EXPECT_TRUE(numbers.back()->_score->Enabled()) << "the newest numbers are the ones drawn";
    EXPECT_FALSE(numbers.front()->_score->Enabled());
    EXPECT_EQ(numbers.front()->Number, 1) << "a number not drawn still carries its points";

    ScoreNumberCrowd::SetHidden(true);
    RunSeconds(0.1);
    for (ScoreNumber* number : numbers) EXPECT_FALSE(number->_score->Enabled());
    // The hidden state is static, so it is switched back for the tests that follow.
    ScoreNumberCrowd::SetHidden(false);
}

struct RefreshRequests {
    int count = 0;
    void On() { ++count; }
};

TEST_F(ScoreNumberTest, AnAbsorberStaysUntilItsNumbersHaveArrivedThenLandsOnce) {
    RefreshRequests requests;
    EventManager::Get<GameEvent::RequestForceUpdateScore>().Subscribe(&requests,
                                                                      &RefreshRequests::On);
    ScoreNumber& absorber = Make("A", CombinationMethod::IS_ABSORBER, {0, 0, 0}, 10, 0.1f);
    ScoreNumber& victim = Make("V", CombinationMethod::IS_VICTIM, {5, 0, 0}, 7, 0.1f);
    // These references turn empty once their object is destroyed, so a test can ask whether a
    // number is gone without touching it.
    const Engine::ObjectRef<ScoreNumber> victimRef = victim.RefAs<ScoreNumber>();
    const Engine::ObjectRef<ScoreNumber> absorberRef = absorber.RefAs<ScoreNumber>();
    RunSeconds(1.0);  // well past the absorber's own display time
    ASSERT_TRUE(absorberRef.Get());
    EXPECT_EQ(requests.count, 0);
    // 1.0 + 0.6 = 1.6 s is just past the 1.5 s the victim needs to wait and fly.
    RunSeconds(0.6);  // the victim arrives after its 0.5 s wait and 1 s flight
    EXPECT_FALSE(victimRef.Get()) << "the victim is gone into the absorber";
    EXPECT_EQ(absorber.Number, 17);
    EXPECT_EQ(absorber._score->Alpha(), 1.0f) << "the sum is shown in full";
    // With its victim in, the absorber runs out its own display and asks for the refresh once, for
    // the sum and not for each number.
    ASSERT_TRUE(RunUntil([&] { return !absorberRef.Get(); }, kFps * 3));
    EXPECT_EQ(requests.count, 1);
    EventManager::Get<GameEvent::RequestForceUpdateScore>().Unsubscribe(&requests,
                                                                        &RefreshRequests::On);
}

TEST_F(ScoreNumberTest, EachDriftingNumberDrawsTwiceFromTheSharedGenerator) {
    // Seeds twice with the same value, once before a number is made and once before two plain
    // draws, and compares the generator's state. One draw more or less in a score number would
    // shift every later value taken from the shared generator. The draws happen even though the
    // speed is 0.
    Engine::SharedRandom::Seed(8);
    Make("A", CombinationMethod::IS_ABSORBER, {0, 0, 0}, 1);
    const auto after = Engine::SharedRandom::State();
    Engine::SharedRandom::Seed(8);
    Engine::SharedRandom::RangeFloat(-1, 1);
    Engine::SharedRandom::RangeFloat(0, 2);
    EXPECT_EQ(Engine::SharedRandom::State(), after);
}

class QuestCheckerTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Stored before the match starts, so its absence afterwards shows that the start deletes
        // what an earlier match left.
        Engine::PreferenceStore::Main().SetString(RecoveryKeys::LastQuestDetailsSaved, "[stale]");
        StartMatch();
    }
    void Track(QuestType type, QuestData data, int amount) {
        EventManager::Get<GameEvent::TrackQuest>().Invoke({type, data, amount});
    }
};

TEST_F(QuestCheckerTest, ReportsOfOnePairAddUpAndARestartEmptiesThem) {
    EXPECT_FALSE(OnDisk().HasKey(RecoveryKeys::LastQuestDetailsSaved));
    Track(QuestType::DESTROY_ITEM_NB, QuestData::MATCH3_FRUITS, 5);
    Track(QuestType::COMPLETE_CONDITION, QuestData::SHARED_BLUE, 1);
    Track(QuestType::DESTROY_ITEM_NB, QuestData::MATCH3_FRUITS, 3);
    auto details = managers.questChecker->GetQuestDetails();
    // Reports are grouped by type and data together and kept in the order of their first report:
    // the fruits add up to 5 + 3 = 8 in the first entry, and the colour has the second.
    ASSERT_EQ(details.size(), 2u);
    // The stored name drops the prefix of the enum value: MATCH3_FRUITS becomes FRUITS, and
    // SHARED_BLUE becomes BLUE.
    EXPECT_EQ(details[0]->quest_check_data, "FRUITS");
    EXPECT_EQ(details[0]->current_progression, 8);
    EXPECT_EQ(details[1]->quest_check_type, "COMPLETE_CONDITION");
    EXPECT_EQ(details[1]->quest_check_data, "BLUE");
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(RecoveryKeys::LastQuestDetailsSaved),
              WriteJson(details));
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    EXPECT_TRUE(managers.questChecker->GetQuestDetails().empty());
    // The reset writes an empty list to the disk at once, where the start of a match removes the
    // key.
    EXPECT_EQ(OnDisk().GetString(RecoveryKeys::LastQuestDetailsSaved), "[]")
        << "a kill right after the reset credits nothing";
}

TEST(SaveOutcomeTest, OnlyAnsweredSavesCountAndOnlyUsableRepliesSetTheLevel) {
    SaveMatch good;
    good.state = true;
    good.new_level = 3;
    good.accumulated_xp = 250;
    SaveMatch refused = good;
    refused.state = false;
    SaveMatch noLevel = good;
    noLevel.new_level = 0;
    struct Case {
        SaveAnswer answer;
        // Null stands for an answer without a usable body; an accepted save then still counts as
        // saved but brings no level.
        const SaveMatch* reply;
        bool saved;
        bool level;
    } cases[] = {
        {SaveAnswer::Accepted, &good, true, true},
        {SaveAnswer::Accepted, &refused, true, false},
        {SaveAnswer::Accepted, &noLevel, true, false},
        {SaveAnswer::Accepted, nullptr, true, false},
        {SaveAnswer::Refused, &good, true, false},
        {SaveAnswer::NoAnswer, nullptr, false, false},
    };
    // Any answer marks the match saved and clears the ongoing record; both always go together. The
    // level needs more: an accepted answer, a reply, a true state and a level other than 0. The
    // refused row uses the good reply to show that its level is ignored.
    for (const Case& c : cases) {
        SaveOutcome outcome = SaveOutcome::From(c.answer, c.reply);
        EXPECT_EQ(outcome.markSaved, c.saved);
        EXPECT_EQ(outcome.clearOngoing, c.saved);
        EXPECT_EQ(outcome.applyLevel, c.level);
        // The level and the XP are compared only where they are to be applied.
        if (c.level) {
            EXPECT_EQ(outcome.newLevel, 3);
            EXPECT_EQ(outcome.accumulatedXp, 250);
        }
    }
}

}  // namespace
}  // namespace Velmora::Testing
