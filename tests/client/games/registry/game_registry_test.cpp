/*
 * Tests the registry's own rules on small made-up records, then holds the installed games against
 * the JSON descriptions in content/games. The first part covers refusal of clashing or incomplete
 * records, exact lookup by command name and the wording of the name list. The second part starts
 * from AvailableGames.json, finds the record for each description through its scene name and
 * compares the two.
 */
#include "client/games/registry/game_registry.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/games/installed/installed_games.hpp"

namespace Velmora {
namespace {

// Find is expected to return these very addresses, so the records live at namespace scope and
// outlast the registries built from them.
constexpr GameModule kA{.commandName = "a", .sceneName = "AGame"};
constexpr GameModule kB{.commandName = "b", .sceneName = "BGame"};
constexpr GameModule kC{.commandName = "c", .sceneName = "CGame"};
constexpr GameModule kD{.commandName = "d", .sceneName = "DGame"};

TEST(GameRegistryTest, ListsGamesOnceByCommandAndSceneName) {
    GameRegistry games{&kA, &kB};
    struct Refused {
        GameModule game;
        const char* why;
    };
    // Each record breaks one rule and is otherwise acceptable: {"z", "BGame"} has a free command
    // name but takes kB's scene. A refusal therefore points at that one rule.
    for (const Refused& refused : {Refused{{.commandName = "a", .sceneName = "Other"}, "command"},
                                   Refused{{.commandName = "z", .sceneName = "BGame"}, "scene"},
                                   Refused{{.commandName = "", .sceneName = "ZGame"}, "no command"},
                                   Refused{{.commandName = "z", .sceneName = ""}, "no scene"}}) {
        EXPECT_FALSE(games.Add(refused.game)) << refused.why;
    }
    // A refused Add leaves nothing behind, so the count stays at the two games given at the start.
    EXPECT_EQ(games.Games().size(), 2u);
    EXPECT_EQ(games.Find("b"), &kB);
    EXPECT_EQ(games.Find("B"), nullptr) << "command names are exact";
    EXPECT_EQ(games.Find(""), nullptr);
}

TEST(GameRegistryTest, CommandNamesReadAsASentence) {
    // By default the last two names are joined by " or " and the earlier ones by commas. An
    // argument replaces that last joint, so ", " gives a plain list.
    EXPECT_EQ(GameRegistry{}.CommandNames(), "");
    EXPECT_EQ((GameRegistry{&kA}).CommandNames(), "a");
    EXPECT_EQ((GameRegistry{&kA, &kB}).CommandNames(), "a or b");
    EXPECT_EQ((GameRegistry{&kA, &kB, &kC, &kD}).CommandNames(), "a, b, c or d");
    EXPECT_EQ((GameRegistry{&kA, &kB, &kC}).CommandNames(", "), "a, b, c");
}

// Each installed game's record and its description in content/games agree: the button the
// menu shows loads the scene the record registers, and the burst it names is registered.
TEST(InstalledGamesTest, EachGameMatchesItsDescriptionAndHasEveryPart) {
    const std::filesystem::path folder =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "games";
    std::ifstream listFile(folder / "AvailableGames.json");
    const nlohmann::json list = nlohmann::json::parse(listFile);
    // Equal sizes catch an installed game with no description, which the loop below would miss
    // because it only walks the described ones.
    ASSERT_EQ(list.size(), InstalledGames().Games().size());
    std::set<std::tuple<float, float, float>> colours;
    for (const auto& name : list) {
        std::ifstream in(folder / (name.get<std::string>() + ".json"));
        const nlohmann::json description = nlohmann::json::parse(in);
        const std::string scene = description.value("sceneReference", "");
        const GameModule* game = nullptr;
        // The scene name is the link between the two sides; game stays null when no record has it,
        // and the ASSERT stops before it is dereferenced.
        for (const GameModule* installed : InstalledGames()) {
            if (installed->sceneName == scene) game = installed;
        }
        ASSERT_NE(game, nullptr) << name << ": no installed game plays " << scene;
        EXPECT_EQ(game->displayName, description.value("gameName", "")) << name;
        EXPECT_EQ(game->finalScoreVFX, description.value("finalScoreVFX", "")) << name;
        EXPECT_TRUE(game->registerScene && game->attachBot && game->setUpScoring &&
                    game->printBoard)
            << name;
        EXPECT_FALSE(game->matchShots.empty()) << name;
        // The menu draws the art the description names from content/art.
        for (const char* art : {"logo", "smallLogo", "gameButton"}) {
            const std::string file = description.value(art, "") + ".svg";
            EXPECT_TRUE(std::filesystem::exists(folder.parent_path() / "art" / file))
                << name << ": no " << file;
        }
        // The set drops duplicates, so two of four games sharing a colour would leave 3 entries
        // against a list of 4.
        colours.insert({game->finalScoreColor.r, game->finalScoreColor.g, game->finalScoreColor.b});
    }
    EXPECT_EQ(colours.size(), list.size()) << "each game in its own colour";
    EXPECT_EQ(InstalledGames().CommandNames(), "match3, solitaire, bubble or runner");
}

}  // namespace
}  // namespace Velmora
