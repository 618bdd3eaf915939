#include <gtest/gtest.h>

#include <sstream>

#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/board_printer.hpp"
#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/pattern_settings_so.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/match/quests/quest_checker.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/tutorials/engine/action_trigger.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "tests/client/tutorials/games/game_tutorial_fixture.hpp"

namespace Velmora::Testing {
namespace {

// What a game's playfield looks like, and whether its touches act; per game.
struct GameView {
    std::function<std::string()> playfield;
    // Null where the game has no reader to open (solitaire's cards refuse moves until dealt).
    std::function<bool()> touchesAct;
};

GameView ViewOf(const std::string& game) {
    if (game == "match3") {
        return {[] {
                    std::ostringstream out;
                    Match3::WriteBoardGrid(Match3::Match3Manager::Instance()->Board(), out);
                    return out.str();
                },
                [] { return Find<Match3::InputReader>()->InputsActive(); }};
    }
    if (game == "solitaire") {
        return {[] {
                    const auto& board = Solitaire::SolitaireManager::Instance()->Game().Board();
                    std::string text;
                    for (int pile = 0; pile < board.PileCount(); ++pile) {
                        for (int card : board.Pile(pile).cards) {
                            const auto& c = board.Card(card);
                            text += Solitaire::CardText(c.suit, c.type) + (c.isFaceUp ? "+" : "-");
                        }
                        text += '|';
                    }
                    return text;
                },
                nullptr};
    }
    if (game == "bubble") {
        return {[] {
                    auto* manager = Bubble::BubbleManager::Instance();
                    return manager->CurrentLevel()->name + " " +
                           std::to_string(manager->OccupiedCount()) + " " +
                           std::to_string(manager->Cannon()->GetColor()) + " " +
                           std::to_string(manager->Spawn()->GetColor());
                },
                [] { return Find<Bubble::InputReader>()->InputsActive(); }};
    }
    return {[] {
                std::string text;
                for (const Runner::TrackSegment* segment : Find<Runner::TrackManager>()->Segments())
                    text += segment->Pattern()->name + " ";
                return text;
            },
            [] { return Find<Runner::InputReader>()->InputsActive(); }};
}

// When the player skips: the tutorial's step (its index once started) and frames into it.
struct Moment {
    const char* game;
    const char* when;
    int step;
    int framesInto;
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.game << " " << moment.when;
}

class NeverToAScoredMatch : public GameTutorialFixture,
                            public ::testing::WithParamInterface<Moment> {
  public:
    static constexpr int kSeed = 4242;

    void OnStartGame(GameSO*) {
        started = true;
        scoreAtStart = Find<ScoringManager>()->TotalScore();
        questsAtStart = Find<QuestChecker>()->GetQuestDetails().size();
        const GameView view = ViewOf(GetParam().game);
        touchesAtStart = view.touchesAct && view.touchesAct();
    }
    void OnStartTimer(GameSO*) {
        timerStarted = true;
        scaleAtTimer = Engine::Time::TimeScale();
    }

  protected:
    bool started = false;
    bool timerStarted = false;
    int scoreAtStart = -1;
    std::size_t questsAtStart = 99;
    bool touchesAtStart = true;
    float scaleAtTimer = -1.0f;
};

TEST_P(NeverToAScoredMatch, TheSkippedTutorialLeavesTheMatchAsAPlayerWithoutItGetsIt) {
    const Moment& moment = GetParam();
    const GameModule& module = Module(moment.game);
    const GameView view = ViewOf(moment.game);

    // The playfield a match of this seed starts on for a player past the tutorial.
    Load(module, kSeed, false);
    ASSERT_TRUE(RunUntil([this] { return recorder.Count("OnStartTimer") == 1; }, kFps * 20));
    const std::string golden = view.playfield();
    Unload();

    Load(module, kSeed, true);
    int index = -1;
    int framesInStep = 0;
    bool skipped = false;
    for (int frame = 0; frame < kFps * 120 && !skipped; ++frame) {
        const InGameTutorial* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr);
        if (tutorial->TutorialIndex() != index) {
            index = tutorial->TutorialIndex();
            framesInStep = 0;
        }
        if (index == moment.step && framesInStep >= moment.framesInto) {
            PressSkip();
            skipped = true;
        } else {
            PlayFrame(module, moment.step);
            ++framesInStep;
        }
    }
    ASSERT_TRUE(skipped) << "the tutorial never reached step " << moment.step << " (at " << index
                         << " of " << Tutorial()->Content()._tutorialSteps.size() << ", "
                         << (Tutorial()->IsRunning() ? "running" : "stopped") << ")";

    EventManager::Get<GameEvent::OnStartGame>().Subscribe(this, &NeverToAScoredMatch::OnStartGame);
    EventManager::Get<GameEvent::OnStartTimer>().Subscribe(this,
                                                           &NeverToAScoredMatch::OnStartTimer);
    const bool reachedStart = RunUntil([this] { return started; }, kFps * 10);
    RunFrames(1);
    const InGameTutorial* tutorial = Tutorial();
    const bool overlayShown = tutorial && tutorial->GetOverlay()._tutorialContainer &&
                              tutorial->GetOverlay()._tutorialContainer->ActiveInHierarchy();
    const bool handShown = tutorial && tutorial->Hand() && tutorial->Hand()->IsPlaying();
    const bool triggerLeft = Find<ActionTrigger>() != nullptr;
    const bool reachedTimer = RunUntil([this] { return timerStarted; }, kFps * 10);
    EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(this,
                                                            &NeverToAScoredMatch::OnStartGame);
    EventManager::Get<GameEvent::OnStartTimer>().Unsubscribe(this,
                                                             &NeverToAScoredMatch::OnStartTimer);

    ASSERT_TRUE(reachedStart);
    ASSERT_TRUE(reachedTimer);
    EXPECT_EQ(scoreAtStart, 0);
    EXPECT_EQ(questsAtStart, 0u);
    EXPECT_FALSE(touchesAtStart) << "a touch would act before the clock";
    EXPECT_FALSE(overlayShown);
    EXPECT_FALSE(handShown);
    EXPECT_FALSE(triggerLeft);
    EXPECT_FLOAT_EQ(scaleAtTimer, 1.0f);
    EXPECT_EQ(view.playfield(), golden);
    EXPECT_TRUE(session->saves.empty());
}

INSTANTIATE_TEST_SUITE_P(Skips, NeverToAScoredMatch,
                         ::testing::Values(Moment{"match3", "MidLesson", 2, 1},
                                           Moment{"match3", "DuringABonus", 6, 1},
                                           Moment{"solitaire", "DuringTheDeal", 1, 20},
                                           Moment{"solitaire", "MidLesson", 4, 5},
                                           Moment{"bubble", "DuringAResolution", 3, 1},
                                           Moment{"bubble", "AfterABoardClear", 3, 45},
                                           Moment{"runner", "AsTimeStops", 3, 1},
                                           Moment{"runner", "MidLesson", 5, 1}),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                             return std::string(info.param.game) + "_" + info.param.when;
                         });

}  // namespace
}  // namespace Velmora::Testing
