#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/tutorial/bubble_tutorial_player.hpp"
#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/tutorial/match3_tutorial_player.hpp"
#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/tutorial/runner_tutorial_player.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/games/solitaire/tutorial/solitaire_tutorial_player.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/settings/content_root.hpp"
#include "tests/client/tutorials/games/game_tutorial_fixture.hpp"

namespace Velmora::Testing {
namespace {

class GameTutorialHooksTest : public GameTutorialFixture {
  public:
    void OnAction(WaitForAction action) { actions.push_back(action); }

  protected:
    void SetUp() override {
        GameTutorialFixture::SetUp();
        EventManager::Get<GameEvent::OnTutorialAction>().Subscribe(
            this, &GameTutorialHooksTest::OnAction);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnTutorialAction>().Unsubscribe(
            this, &GameTutorialHooksTest::OnAction);
        GameTutorialFixture::TearDown();
    }
    // Plays the game's tutorial (taps and its player) until its step `index` runs.
    void PlayTo(const std::string& name, int index, bool withPlayer) {
        withPlayer_ = withPlayer;
        const GameModule& module = Module(name);
        Load(module, 99, true);
        ASSERT_TRUE(RunUntil(
            [&] {
                const InGameTutorial* tutorial = Tutorial();
                if (tutorial && tutorial->TutorialIndex() == index) return true;
                PlayFrame(module, index);
                return false;
            },
            kFps * 60));
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    int Count(WaitForAction action) const {
        return static_cast<int>(std::count(actions.begin(), actions.end(), action));
    }

    Engine::InputInjector injector;
    std::vector<WaitForAction> actions;
};

// Every step function and target a game tutorial's content names is registered, and the key it
// stores is the one its game's description reads.
TEST_F(GameTutorialHooksTest, EachGameTutorialNamesOnlyWhatItRegistersAndStoresItsGamesKey) {
    const std::map<std::string, std::string> descriptions{{"match3", "Match3"},
                                                          {"solitaire", "Solitaire"},
                                                          {"bubble", "OrbitPopper"},
                                                          {"runner", "BerryDash"}};
    for (const auto& [name, file] : descriptions) {
        SCOPED_TRACE(name);
        std::ifstream in(Engine::ContentRoot::Get() / "games" / (file + ".json"));
        const auto description = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(description.is_object());
        Load(Module(name), 3, false);
        const InGameTutorial* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_FALSE(tutorial->Content()._tutorialSteps.empty());
        EXPECT_EQ(tutorial->UnknownNames(), std::vector<std::string>{});
        EXPECT_EQ(tutorial->Content()._gameTutorialKey,
                  description.value("tutorialCompletedSettingKey", ""));
        Unload();
    }
}

// Without its player, only the lesson's pair swaps.
TEST_F(GameTutorialHooksTest, Match3LessonAcceptsOnlyItsPair) {
    PlayTo("match3", 2, false);
    auto* reader = Find<Match3::InputReader>();
    ASSERT_TRUE(reader && reader->InputsActive());
    EXPECT_EQ(reader->TutorialAcceptedCells(), (std::vector<Match3::Cell>{{1, -2}, {0, -2}}));
    auto& camera = Match3::Match3Manager::Instance()->Camera()->BoardCamera();
    injector.SwipeWorld(camera, {-1.5f, -1.5f, 0}, {-2.5f, -1.5f, 0}, 3);
    Wait(10);
    EXPECT_EQ(Count(WaitForAction::SwapGem), 0) << "a swap outside the lesson was accepted";
    EXPECT_EQ(Tutorial()->TutorialIndex(), 2);
    injector.SwipeWorld(camera, {1.5f, -1.5f, 0}, {0.5f, -1.5f, 0}, 3);
    Wait(10);
    EXPECT_EQ(Count(WaitForAction::SwapGem), 1);
    EXPECT_EQ(Tutorial()->TutorialIndex(), 3);
}

TEST_F(GameTutorialHooksTest, SolitaireLessonsFreeOnlyTheirCardsAndOneDrawPerPermission) {
    PlayTo("solitaire", 3, false);
    const auto& game = Solitaire::SolitaireManager::Instance()->Game();
    std::vector<std::string> usable;
    for (int card = 0; card < game.Board().CardCount(); ++card) {
        const auto& c = game.Board().Card(card);
        if (c.isUsable) usable.push_back(Solitaire::CardText(c.suit, c.type));
    }
    EXPECT_EQ(usable, std::vector<std::string>{"As"});
    EXPECT_FALSE(game.IsDrawAllowed());
    const GameModule& module = Module("solitaire");
    withPlayer_ = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Tutorial()->TutorialIndex() == 7) return true;
            PlayFrame(module, 7);
            return false;
        },
        kFps * 60));
    EXPECT_EQ(Count(WaitForAction::DrawStockPile), 1);
    EXPECT_FALSE(game.IsDrawAllowed()) << "a second draw on one permission";
    auto* hint = Solitaire::SolitaireManager::Instance()->HintButton();
    EXPECT_TRUE(hint->IsInteractable());
    PressSkip();
    ASSERT_TRUE(RunUntil([] { return !Tutorial()->IsRunning(); }, kFps));
    EXPECT_TRUE(hint->IsInteractable());
}

TEST_F(GameTutorialHooksTest, BubbleTouchOutsideTheLessonsAreaNeitherAimsNorShoots) {
    PlayTo("bubble", 2, false);
    auto* reader = Find<Bubble::InputReader>();
    ASSERT_TRUE(reader && reader->InputsActive() && reader->TutorialArea());
    const Engine::Rect area = *reader->TutorialArea();
    const Engine::Vector2 outside{area.x + area.width + 100.0f, area.y + area.height * 0.5f};
    ASSERT_TRUE(reader->PlayArea().Contains(outside));
    injector.Press(outside);
    Wait(2);
    EXPECT_FALSE(reader->IsAiming());
    injector.Release();
    Wait(5);
    EXPECT_EQ(Count(WaitForAction::LaunchBubble), 0);
    EXPECT_EQ(Tutorial()->TutorialIndex(), 2);
    PressSkip();
    ASSERT_TRUE(RunUntil([] { return !Tutorial()->IsRunning(); }, kFps));
    RunFrames(kFps * 3);
    EXPECT_FALSE(reader->TutorialArea()) << "the lesson's area outlived the tutorial";
}

// The reader opens for the lessons and stays shut after the skip until the runner may move.
TEST_F(GameTutorialHooksTest, RunnerLaneLessonRefusesAJumpSilentlyAndTheResetShutsTheReader) {
    PlayTo("runner", 3, false);
    auto* reader = Find<Runner::InputReader>();
    auto* player = Find<Runner::PlayerController>();
    ASSERT_TRUE(reader && reader->InputsActive());
    const int lane = player->CurrentLaneIndex();
    injector.Swipe({540, 960}, {540, 760}, 4);
    Wait(8);
    EXPECT_EQ(Count(WaitForAction::Swipe), 0) << "a refused move was reported";
    EXPECT_EQ(Tutorial()->TutorialIndex(), 3);
    injector.Swipe({540, 960}, {340, 960}, 4);
    Wait(8);
    EXPECT_EQ(Count(WaitForAction::Swipe), 1);
    EXPECT_EQ(player->CurrentLaneIndex(), lane - 1);
    PressSkip();
    struct Watch {
        bool reset = false;
        bool moveable = false;
        void OnReset() { reset = true; }
        void OnMoveable() { moveable = true; }
    } watch;
    EventManager::Get<GameEvent::ResetGame>().Subscribe(&watch, &Watch::OnReset);
    EventManager::Get<GameEvent::OnPlayerMoveable>().Subscribe(&watch, &Watch::OnMoveable);
    bool shutUntilMoveable = true;
    RunUntil(
        [&] {
            if (watch.reset && !watch.moveable && reader->InputsActive()) shutUntilMoveable = false;
            return watch.moveable;
        },
        kFps * 20);
    EventManager::Get<GameEvent::ResetGame>().Unsubscribe(&watch, &Watch::OnReset);
    EventManager::Get<GameEvent::OnPlayerMoveable>().Unsubscribe(&watch, &Watch::OnMoveable);
    const bool moveable = watch.moveable;
    EXPECT_TRUE(moveable);
    EXPECT_TRUE(shutUntilMoveable);
    EXPECT_TRUE(reader->InputsActive());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// Starting a gesture replaces the running one; stopping hides the hand.
TEST_F(GameTutorialHooksTest, StartingAHandKillsThePreviousOne) {
    PlayTo("match3", 2, false);
    TutorialHand* hand = Tutorial()->Hand();
    ASSERT_TRUE(hand && hand->IsPlaying());
    hand->PlayTap({100, 200});
    EXPECT_TRUE(hand->IsPlaying());
    EXPECT_EQ(*hand->Start(), (Engine::Vector2{100, 200}));
    EXPECT_EQ(*hand->Target(), (Engine::Vector2{100, 200}));
    EXPECT_EQ(Engine::TweenManager::Main().KillTarget(hand), 1) << "the swipe loop still runs";
    hand->PlayTap({100, 200});
    hand->Stop();
    EXPECT_FALSE(hand->IsPlaying());
    EXPECT_FALSE(hand->Start());
}

}  // namespace
}  // namespace Velmora::Testing
