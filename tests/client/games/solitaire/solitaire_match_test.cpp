/*
 * Runs solitaire matches inside the shared gameplay managers and checks where score numbers
 * appear, how a blocked game ends and that one match gives one save. Two helpers first search for
 * a suitable deal on the bare game model; the test then joins the session with that seed, builds
 * managers and scene together, and invokes OnSceneReady to set the match going. Frames are run
 * until a condition holds or a cap is reached, and the session's list of saves shows the outcome.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/games/solitaire/model/bot_planner.hpp"
#include "client/games/solitaire/no_more_moves_notice.hpp"
#include "client/games/solitaire/solitaire_bot.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/games/solitaire/solitaire_scene.hpp"
#include "client/match/display/gameplay_ui.hpp"
#include "client/match/display/no_more_move_popup.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/match/scoring/score_number.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/random/random_generator.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Solitaire {
namespace {

// The gameplay managers and the solitaire scene with its bot, on the headless clock: a whole
// match from scene ready to the save, as `--autoplay solitaire` plays it.
class SolitaireMatchTest : public Testing::MatchFixture {
  protected:
    static constexpr int kMatchId = 77;

    // The base SetUp comes first because it provides the engine and session used below. Seed 12345
    // is the default deal; a test that needs another one joins again before it builds the scene.
    void SetUp() override {
        MatchFixture::SetUp();
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(&renderer);
        Engine::UiSystem::Main().Events().Reset();
        Engine::UiSystem::Main().Install(*engine);
        session->Join(kMatchId, 12345);
        game._IDGame = 2;
        game._gameName = "Solitaire";
        game._gameDuration = 180.0f;
    }

    void TearDown() override {
        MatchFixture::TearDown();
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
        Engine::Log::SetStderrEnabled(true);
    }

    Engine::NullRenderer renderer{{1080.0f, 1920.0f}};
};

// The first seed whose deal the bot plays into a blocked position.
int BlockedSeed() {
    // Plays each deal on the model alone, with no scene or clock, which is fast enough to try
    // hundreds. The seed found is useful because the match deals from the session's seed and its
    // bot is expected to reach the same blocked position. With no such deal the result is -1,
    // which the caller's check for a positive seed catches.
    for (int seed = 1; seed <= 300; ++seed) {
        Engine::RandomGenerator random(seed);
        SolitaireGame game;
        game.CreateFullDeck();
        game.Deal(&random);
        BotPlanner planner;
        // The cap ends games in which the planner goes on acting without winning or getting
        // blocked; the search then moves to the next seed.
        for (int i = 0; i < 2000; ++i) {
            const BotAction action = planner.Choose(game);
            if (action.kind == BotAction::Kind::Wait || game.IsWinning()) break;
            if (action.kind == BotAction::Kind::Draw) game.DrawCard();
            if (action.kind == BotAction::Kind::Refill) game.Refill();
            if (action.kind == BotAction::Kind::Move) game.MoveCard(action.card, action.pile);
            // The planner is told of each action after it has been carried out, so its next choice
            // can take it into account.
            planner.Record(action);
            if (game.NoMoreMoves()) return seed;
        }
    }
    return -1;
}

// The first seed whose deal has an Ace on top of a column; its column comes back.
int SeedWithAceOnTop(int& aceColumn) {
    for (int seed = 1; seed <= 300; ++seed) {
        Engine::RandomGenerator random(seed);
        SolitaireGame game;
        game.CreateFullDeck();
        game.Deal(&random);
        const auto& columns = game.Board().TableauPiles();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // A fresh deal leaves no column empty, so each one has a top card to look at.
            if (game.Board().Card(game.Board().GetTopCard(columns[i])).type != Types::Ace) continue;
            // This is the position among the columns, not a pile id; the caller looks the id up in
            // TableauPiles.
            aceColumn = static_cast<int>(i);
            return seed;
        }
    }
    return -1;
}

TEST_F(SolitaireMatchTest, PositionedScoresFloatFromWhereThePointsWereMade) {
    int aceColumn = -1;
    const int seed = SeedWithAceOnTop(aceColumn);
    ASSERT_GT(seed, 0);
    // Replaces the seed from SetUp, and has to happen before the scene is built and dealt.
    session->Join(kMatchId, seed);
    Engine::World::BeginBuild();
    GameplayManagers managers = BuildGameplayManagers();
    SolitaireScene scene = BuildSolitaireScene();
    Engine::World::EndBuild({managers.root, scene.root});
    engine->RunFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
    // The deal takes a number of frames, and cards can be moved once the manager reports ready.
    // Ten seconds is the limit for it.
    for (int i = 0; i < 10 * kFps && !scene.manager->IsReady(); ++i) engine->RunFrame();
    ASSERT_TRUE(scene.manager->IsReady());
    engine->RunFrame();

    Engine::GameObject& display = managers.gameplayUI->GetGameObject();
    const Engine::Canvas& canvas = *display.GetComponentInParent<Engine::Canvas>();
    // Gives the places of the score numbers now showing, converted from canvas to screen
    // coordinates so that they can be compared with pile points and button rectangles.
    auto numbersOnScreen = [&] {
        std::vector<Engine::Vector2> points;
        for (ScoreNumber* number : display.GetComponentsInChildren<ScoreNumber>()) {
            const Engine::Vector3 at = number->GetTransform().Position();
            points.push_back(canvas.CanvasToScreen().Apply({at.x, at.y}));
        }
        return points;
    };
    auto near = [](Engine::Vector2 a, Engine::Vector2 b) { return (a - b).Length() < 1.0f; };

    // The Ace goes up: points at the foundation, and at the card it uncovers (or at the
    // column it empties).
    const SolitaireBoard& board = scene.manager->Game().Board();
    const int column = board.TableauPiles()[aceColumn];
    // Read before the move, since afterwards another card, or none, is on top of the column.
    const int ace = board.GetTopCard(column);
    // No target pile is given, so the manager has to pick one; the check below makes sure it chose
    // a foundation.
    scene.manager->MoveCard(scene.manager->CardAt(ace), nullptr);
    ASSERT_EQ(board.Pile(board.Card(ace).pile).type, PileType::Foundation);
    // This bot is not attached to the game and plays nothing. It is here for PilePoint, which
    // tells where a pile lies on the screen.
    SolitaireBot aim;
    aim.SetManager(scene.manager);
    const std::vector<Engine::Vector2> expected{aim.PilePoint(board.Card(ace).pile),
                                                aim.PilePoint(column)};
    const auto numbers = numbersOnScreen();
    // One move scores twice, once for the foundation and once for the column. The numbers may come
    // in either order, so each is compared with both points.
    ASSERT_EQ(numbers.size(), 2u);
    for (const Engine::Vector2& point : numbers)
        EXPECT_TRUE(near(point, expected[0]) || near(point, expected[1]))
            << point.x << ", " << point.y;

    // The hint's cost shows at the hint button.
    for (int i = 0; i < 3 * kFps; ++i) engine->RunFrame();  // the first numbers are gone
    ASSERT_TRUE(numbersOnScreen().empty());
    scene.hintButton->Click();
    const auto* button = scene.hintButton->GetGameObject().GetComponent<Engine::RectTransform>();
    const auto cost = numbersOnScreen();
    ASSERT_EQ(cost.size(), 1u);
    EXPECT_TRUE(near(cost[0], Engine::UiSystem::Main().ScreenRectOf(*button).Center()))
        << cost[0].x << ", " << cost[0].y;
}

TEST_F(SolitaireMatchTest, ABlockedGameEndsThroughTheGameplayPopupWithOneSave) {
    const int seed = BlockedSeed();
    ASSERT_GT(seed, 0);
    session->Join(kMatchId, seed);
    Engine::World::BeginBuild();
    GameplayManagers managers = BuildGameplayManagers();
    SolitaireScene scene = BuildSolitaireScene();
    Engine::World::EndBuild({managers.root, scene.root});
    SolitaireBot* bot = SolitaireBot::AttachToRunningGame();
    ASSERT_NE(bot, nullptr);
    engine->RunFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
    // The limit of 240 seconds is longer than the 180 second match, so running into it means the
    // game never got blocked.
    for (int i = 0; i < 240 * kFps && !scene.manager->Game().NoMoreMoves(); ++i) engine->RunFrame();
    ASSERT_TRUE(scene.manager->Game().NoMoreMoves());
    engine->RunFrame();
    EXPECT_TRUE(managers.noMoreMovePopup->IsShowing()) << "the shared popup, not the stand-in";
    EXPECT_FALSE(scene.noMoreMoves->IsShowing());
    // Leaves time for the popup to finish and the match to be saved, and for a second save to show
    // up if the end were handled twice.
    for (int i = 0; i < 10 * kFps; ++i) engine->RunFrame();
    ASSERT_EQ(session->saves.size(), 1u);
    EXPECT_GT(session->saves[0].score, 0);
}

TEST_F(SolitaireMatchTest, BotPlaysAWholeMatchThatIsSavedOnceWithPoints) {
    Engine::World::BeginBuild();
    GameplayManagers managers = BuildGameplayManagers();
    SolitaireScene scene = BuildSolitaireScene();
    Engine::World::EndBuild({managers.root, scene.root});
    SolitaireBot* bot = SolitaireBot::AttachToRunningGame();
    ASSERT_NE(bot, nullptr);
    engine->RunFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
    for (int i = 0; i < 240 * kFps && session->saves.empty(); ++i) engine->RunFrame();
    for (int i = 0; i < 5 * kFps; ++i) engine->RunFrame();  // a late second end would save again

    ASSERT_EQ(session->saves.size(), 1u);
    EXPECT_GT(session->saves[0].score, 0);
    EXPECT_GT(bot->ActionCount(), 10);
    EXPECT_EQ(SolitaireBot::AttachToRunningGame(), bot) << "attached once";
    EXPECT_TRUE(scene.manager->Game().HasEnded());
    // After a whole match of bot moves the board must still agree with itself, not just have
    // produced a score.
    EXPECT_TRUE(scene.manager->Game().Board().IsConsistent());
}

// The seeded match of the test above, headless as auto-play runs it (no renderer): its
// figures are pinned, so work on the machinery under the game cannot change what it does.
TEST_F(SolitaireMatchTest, ASeededBotMatchScoresAsItAlwaysHas) {
    // SetUp has installed the null renderer, so it is taken away again before the scene is built.
    Engine::UiSystem::Main().SetRenderer(nullptr);
    Engine::World::BeginBuild();
    GameplayManagers managers = BuildGameplayManagers();
    SolitaireScene scene = BuildSolitaireScene();
    Engine::World::EndBuild({managers.root, scene.root});
    SolitaireBot* bot = SolitaireBot::AttachToRunningGame();
    ASSERT_NE(bot, nullptr);
    engine->RunFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
    for (int i = 0; i < 240 * kFps && session->saves.empty(); ++i) engine->RunFrame();

    ASSERT_EQ(session->saves.size(), 1u);
    EXPECT_EQ(session->saves[0].score, 3259);
    // Compared exactly; on a mismatch nine digits are printed, enough to write the float back as a
    // literal.
    EXPECT_EQ(session->saves[0].duration, 39.099575f)
        << std::setprecision(9) << session->saves[0].duration;
    EXPECT_EQ(bot->ActionCount(), 98);
    // Counted at the frame where the save appeared, as the loop stops there. Extra frames run
    // before this line would change the figure.
    EXPECT_EQ(Engine::Time::FrameCount(), 2854u);
}

}  // namespace
}  // namespace Velmora::Solitaire
