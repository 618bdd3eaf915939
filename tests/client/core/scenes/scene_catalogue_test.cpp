/*
 * Checks the scene content the client ships against the ids the backend uses, and the way a game
 * description finds its own server record. The first test reads the shared catalogue, the second a
 * GameSO filled in by hand, so neither needs an engine loop or a server.
 */
#include "client/core/scenes/scene_catalogue.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora {
namespace {

TEST(SceneCatalogueTest, TheContentDescribesTheFourGamesInSessionOrderWithTheBackendIds) {
    SceneCatalogue& catalogue = SceneCatalogue::Main();
    ASSERT_EQ(catalogue.Games().size(), 4u);
    struct Expected {
        const char* name;
        int id;
    };
    // Compared index by index with Games(), so the order counts as well: id 3 has to come before
    // id 2.
    const Expected expected[] = {
        {"Match 3", 1}, {"Berry Dash", 4}, {"Orbit Popper", 3}, {"Solitaire", 2}};
    std::vector<std::string> tutorialKeys;
    for (std::size_t i = 0; i < 4; ++i) {
        const GameSO& game = *catalogue.Games()[i];
        EXPECT_EQ(game.GameName(), expected[i].name);
        EXPECT_EQ(game.IDGame(), expected[i].id);
        EXPECT_EQ(game.sceneType, GameSceneType::Game);
        EXPECT_FALSE(game.sceneReference.empty());
        EXPECT_FALSE(game.Guid().empty());
        EXPECT_EQ(game.GameModeStartEvent().size(), 6u);
        tutorialKeys.push_back(game.TutorialCompletedSettingKey());
    }
    // unique only drops equal neighbours, so the keys are sorted first; it returns end() exactly
    // when no two are alike.
    std::sort(tutorialKeys.begin(), tutorialKeys.end());
    EXPECT_EQ(std::unique(tutorialKeys.begin(), tutorialKeys.end()), tutorialKeys.end())
        << "each game needs its own tutorial preference";
    EXPECT_EQ(catalogue.MainMenu().sceneType, GameSceneType::Menu);
    EXPECT_EQ(catalogue.PersistentManagers().sceneType, GameSceneType::PersistentManagers);
    EXPECT_EQ(catalogue.GameplayManagers().sceneType, GameSceneType::GameplayManagers);
    EXPECT_EQ(catalogue.Initialisation().sceneType, GameSceneType::Initialisation);
}

TEST(GameSOTest, ServerDataLinksTheFirstMatchingGameAndKeepsItWhenNoneMatches) {
    GameSO game;
    game._IDGame = 3;
    auto make = [](int id, const char* name) {
        auto g = std::make_shared<Game>();
        g->game_id = id;
        g->name = name;
        return g;
    };
    // Two records carry id 3, and the earlier one in the list wins.
    game.SetServerGameData(RefList<Game>{make(1, "a"), make(3, "first"), make(3, "second")});
    ASSERT_TRUE(game.ServerData());
    EXPECT_EQ(*game.ServerData()->name, "first");
    // Neither a list without id 3 nor an absent list clears the link made above.
    game.SetServerGameData(RefList<Game>{make(1, "a")});
    EXPECT_EQ(*game.ServerData()->name, "first");
    game.SetServerGameData(std::nullopt);
    EXPECT_EQ(*game.ServerData()->name, "first");
}

}  // namespace
}  // namespace Velmora
