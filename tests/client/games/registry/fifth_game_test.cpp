/*
 * Checks that one more game record in the registry is enough for the rest of the program to pick
 * that game up. WithTheFifthGame() builds the larger registry, and the tests hand it to the
 * client's option parser, the board command, the auto-play harness and the scene registration. The
 * first three are also run with InstalledGames() alone, where the same request for "fifth" has to
 * fail, so a pass cannot come from the name being known elsewhere. The last test loads the game's
 * scene and runs a match to its end.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/velmora-tool/board_command.hpp"
#include "app/velmora/client_options.hpp"
#include "client/autoplay/auto_play_harness.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/match/scene/game_scenes.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "engine/ui/particle_effect.hpp"
#include "tests/client/games/registry/fifth/fifth_module.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

// The installed games and the fifth one: the single line a new game adds to the registry.
GameRegistry WithTheFifthGame() {
    // games is an object of its own, so the Add below does not reach the registries that later
    // InstalledGames() calls return; the tests need those without the fifth game.
    GameRegistry games = InstalledGames();
    games.Add(Fifth::Module());
    return games;
}

// What a command wrote on stdout and stderr.
struct Printed {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Printed RunBoard(const std::vector<std::string>& arguments, const GameRegistry& games) {
    std::ostringstream out, err;
    // rdbuf(new) installs a buffer and returns the previous one. Both previous buffers go back
    // before this function returns, because out and err are locals and the global streams would
    // otherwise point at destroyed buffers.
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    const int code = App::RunBoardCommand(arguments, games);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {code, out.str(), err.str()};
}

std::optional<App::ClientOptions> ParseClient(std::vector<const char*> words,
                                              const GameRegistry& games, std::string& error) {
    // Parse takes the shape of main's argc and argv, where the first word is the program. words is
    // a by-value copy, so the insert leaves the caller's list alone: {"--autoplay", "fifth"}
    // arrives as three words.
    words.insert(words.begin(), "velmora");
    return App::ClientOptions::Parse(static_cast<int>(words.size()), words.data(), games, error);
}

TEST(FifthGameTest, VelmoraListsItInItsHelpAndAutoPlaysIt) {
    const GameRegistry games = WithTheFifthGame();
    // The help joins the names with commas alone, while the error texts below put "or" before the
    // last one, so the two forms are checked separately.
    const std::string help = App::ClientOptions::MakeParser(games).HelpText();
    EXPECT_NE(help.find("match3, solitaire, bubble, runner, fifth"), std::string::npos) << help;

    std::string error;
    auto options = ParseClient({"--autoplay", "fifth", "--headless"}, games, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->autoplay, "fifth");

    // The same game name is refused once the registry lacks it, and the names in the message
    // follow the registry that was passed. error is reused, so each text is checked before the
    // next parse.
    EXPECT_FALSE(ParseClient({"--autoplay", "fifth"}, InstalledGames(), error));
    EXPECT_EQ(error, "--autoplay takes match3, solitaire, bubble or runner, not \"fifth\"");
    EXPECT_FALSE(ParseClient({"--autoplay", "sixth"}, games, error));
    EXPECT_EQ(error, "--autoplay takes match3, solitaire, bubble, runner or fifth, not \"sixth\"");
}

TEST(FifthGameTest, VelmoraToolBoardPrintsItsPlayfield) {
    const GameRegistry games = WithTheFifthGame();
    const Printed board = RunBoard({"fifth", "--seed", "9"}, games);
    EXPECT_EQ(board.exitCode, 0) << board.err;
    EXPECT_EQ(board.out, "stars 2\n");
    const Printed help = RunBoard({"--help"}, games);
    EXPECT_NE(help.out.find("match3, solitaire, bubble, runner or fifth"), std::string::npos)
        << help.out;

    // An unknown game gives exit code 2 and leaves stdout empty; the reason goes to stderr only.
    const Printed without = RunBoard({"fifth", "--seed", "9"}, InstalledGames());
    EXPECT_EQ(without.exitCode, 2);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err,
              "velmora-tool: unknown game 'fifth' (use match3, solitaire, bubble or runner)\n");
}

TEST(FifthGameTest, TheAutoPlayHarnessFindsItsSceneAndItsBot) {
    const GameRegistry games = WithTheFifthGame();
    auto game = AutoPlayHarness::FindGame("fifth", games);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name, "fifth");
    EXPECT_EQ(game->sceneName, "FifthGame");
    ASSERT_NE(game->attachBot, nullptr);
    // Only the difference counts, as other calls in this process may already have raised the
    // counter.
    const int before = Fifth::BotAttachments();
    game->attachBot();
    EXPECT_EQ(Fifth::BotAttachments(), before + 1);
    EXPECT_FALSE(AutoPlayHarness::FindGame("fifth", InstalledGames()));
    ASSERT_TRUE(AutoPlayHarness::FindGame("runner", games)) << "the others stay";
}

// Its stand-in scene, loaded as a game scene is, lists the fifth game's own scoring
// categories and plays a whole match on the clock; its final-score burst is registered in
// its colour.
class FifthGameMatchTest : public MatchFixture {};

TEST_F(FifthGameMatchTest, ItsStandInSceneScoresItsCategoriesAndPlaysAWholeMatch) {
    session->Join(5, 5);
    // Ten seconds of match fit well inside the kFps * 20 limit of the wait further down.
    game._gameDuration = 10.0f;
    game.sceneReference = "FifthGame";
    // Scenes are loaded by name, so both registrations come before the LoadAsync calls.
    Engine::SceneRegistry::Register("GameplayManagers", BuildGameplayManagersScene);
    RegisterGameScenes(WithTheFifthGame());
    Engine::SceneManager::LoadAsync("GameplayManagers", 100);
    Engine::SceneManager::LoadAsync("FifthGame");
    ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::PendingOperations() == 0; }, 20));
    Engine::GameObject* scene = Engine::GameObject::Find("FifthGame");
    ASSERT_NE(scene, nullptr);
    auto* standIn = scene->GetComponent<PlaceholderGameController>();
    ASSERT_NE(standIn, nullptr);

    recorder.Start();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    auto* scoring = Engine::World::FindObjectOfType<ScoringManager>();
    ASSERT_NE(scoring, nullptr);
    // Both categories are expected at 0 before a point is scored, which shows that the list comes
    // from the game's categories and not from points already earned.
    const ScoringManager::ScoreDetails expected{{"Score_Fifth_Stars", 0},
                                                {"Score_Fifth_Misses", 0}};
    EXPECT_EQ(scoring->GetScoreDetails(), expected);
    ASSERT_TRUE(RunUntil([this] { return !session->saves.empty(); }, kFps * 20));
    EXPECT_TRUE(standIn->HasEnded());
    // The match can only end on a frame, so its saved length may miss 10 s by up to one frame, 1 /
    // kFps.
    EXPECT_NEAR(session->saves[0].duration, 10.0f, 1.0f / kFps);

    Engine::GameObject* burst = Engine::World::Instantiate("Fifth_FinalScoreVFX");
    ASSERT_NE(burst, nullptr);
    auto* particles = burst->GetComponent<Engine::ParticleEffect>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetSettings().colorStart, (Engine::Color{0.9f, 0.1f, 0.8f, 1.0f}));
}

}  // namespace
}  // namespace Velmora::Testing
