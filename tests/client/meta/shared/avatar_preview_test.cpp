/*
 * Checks which image path each layer of AvatarPreview ends up with for a given list of cosmetics.
 * A table pairs each list with the three expected paths, and one preview is fed the rows in turn.
 */
#include "client/meta/shared/avatar_preview.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/core/session/global_variables.hpp"
#include "engine/core/game_object.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

// The path is optional because a missing path and an empty one are different inputs: the first
// makes the entry unusable, the second is a valid choice.
Ref<Cosmetic> Item(const char* type, std::optional<std::string> imagePath) {
    auto cosmetic = std::make_shared<Cosmetic>();
    cosmetic->type = type;
    cosmetic->image_path = std::move(imagePath);
    return cosmetic;
}

// Reads the expected fallback from the same default list the game uses, so changing a default
// image does not break the test. A default of the wanted type must have a path, as it is
// dereferenced unchecked.
std::string DefaultPath(const char* type) {
    for (const auto& cosmetic : GlobalVariables::DefaultCosmetics())
        if (cosmetic->type == type) return *cosmetic->image_path;
    return {};
}

class AvatarPreviewTest : public Engine::Testing::UiFixture {};

// Each layer shows the last usable cosmetic of its own type, else the default look's.
TEST_F(AvatarPreviewTest, EachLayerTakesItsOwnTypeElseTheDefault) {
    struct Case {
        const char* name;
        Array<Cosmetic> cosmetics;
        std::string background, avatar, border;
    };
    const std::vector<Case> cases{
        {"all three equipped",
         RefList<Cosmetic>{Item("border", "b.png"), Item("avatar", "a.png"),
                           Item("background", "g.png")},
         "g.png", "a.png", "b.png"},
        {"only an avatar", RefList<Cosmetic>{Item("avatar", "a.png")}, DefaultPath("background"),
         "a.png", DefaultPath("border")},
        {"no list", std::nullopt, DefaultPath("background"), DefaultPath("avatar"),
         DefaultPath("border")},
        {"unusable entries are skipped, an empty path hides its layer",
         RefList<Cosmetic>{nullptr, Item("avatar", std::nullopt), Item("hat", "h.png"),
                           Item("avatar", "a2.png"), Item("border", "")},
         DefaultPath("background"), "a2.png", ""},
    };
    Engine::GameObject& parent = Engine::GameObject::Create("Parent");
    // One preview serves all rows, so a layer that kept its old image would be caught: "no list"
    // follows a row that set the avatar to a.png and must return to the default.
    AvatarPreview& preview = AvatarPreview::Create(parent);
    for (const Case& c : cases) {
        preview.DisplayCosmetics(c.cosmetics);
        EXPECT_EQ(preview.BackgroundPath(), c.background) << c.name;
        EXPECT_EQ(preview.AvatarPath(), c.avatar) << c.name;
        EXPECT_EQ(preview.BorderPath(), c.border) << c.name;
    }
}

}  // namespace
}  // namespace Velmora
