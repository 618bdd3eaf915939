/*
 * Lays out the game selection screen from the scene catalogue: a title, then one dressed button
 * per game from top to bottom. Each button is paired with its game, and the finished list goes to
 * the screen, which adds the tap handling itself in Start.
 */
#include "client/meta/selection/game_selection_screen_builder.hpp"

#include <vector>

#include "client/core/scenes/game_so.hpp"
#include "client/core/scenes/scene_catalogue.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/ui/button_size_text_animation.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using Engine::Button;
using Engine::GameObject;
namespace UiFactory = Engine::UiFactory;

namespace {

constexpr float kLogoInset = 16.0f;
// Splits the button's width: the logo gets the left 30 percent and the label the rest, so both
// spans below must use the same value.
constexpr float kLogoShare = 0.3f;

// The game's own button art under the label, and its logo on the left; the plain
// accent-coloured button stays beneath for when the art cannot be drawn.
void DressGameButton(GameObject& button, const GameSO& game) {
    GameObject& art = UiFactory::CreateRect("Art", button);
    art.AddComponent<Engine::SvgImage>().SetArtName(game.GameButton());
    // First among the siblings, so it is drawn behind the label and the logo instead of covering
    // them.
    art.SetAsFirstSibling();
    button.AddComponent<ButtonSizeTextAnimation>();
    GameObject& logo = UiFactory::CreateRect("Logo", button);
    logo.AddComponent<Engine::SvgImage>().SetArtName(game.Logo());
    // The picture keeps its aspect, so the logo stays round in the left part of the button.
    UiFactory::Span(logo, {0, 0}, {kLogoShare, 1}, {kLogoInset, kLogoInset},
                    {kLogoInset, kLogoInset});
    // The label is looked up by name in what CreateButton made; without such a child the text
    // layout is left alone.
    if (GameObject* label = button.FindChild("Label")) {
        UiFactory::Span(*label, {kLogoShare, 0}, {1, 1}, {kLogoInset, 0}, {kLogoInset, 0});
        label->GetComponent<Engine::Text>()->SetAlignment(Engine::TextAlign::Left);
    }
}

}  // namespace

GameSelectionScreen& BuildGameSelectionScreen(GameObject& screens) {
    auto& catalogue = SceneCatalogue::Main();
    GameObject& selection = UiFactory::CreateRect("GameSelectionScreen", screens);
    auto& selectionScreen = selection.AddComponent<GameSelectionScreen>();
    Engine::Text& title =
        UiFactory::CreateText("Title", selection, "Choose a game", 64.0f, UiFactory::Theme().text);
    // Below the header's level badge.
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.81f}, {0.95f, 0.9f});
    std::vector<GameSelectionScreen::GameButton> buttons;
    const auto& games = catalogue.Games();
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Tops are 0.19 of the height apart and a button takes 0.16, which leaves a gap of 0.03.
        // The first spans 0.64 to 0.8, the second 0.45 to 0.61, the fourth 0.07 to 0.23.
        float top = 0.8f - static_cast<float>(i) * 0.19f;
        const GameSO& game = *games[i];
        Button& button = UiFactory::CreateButton(
            game.GameName() + "Button", selection, game.GameName(),
            UiFactory::Theme().Named(game.GameButton(), UiFactory::Theme().primary));
        UiFactory::Span(button.GetGameObject(), {0.1f, top - 0.16f}, {0.9f, top});
        DressGameButton(button.GetGameObject(), game);
        // A plain pointer: the catalogue keeps ownership, so its games have to live as long as the
        // screen.
        buttons.push_back({games[i].get(), &button});
    }
    // Has to happen before the screen's Start, which reads the list once to wire the taps.
    selectionScreen.SetGameButtons(std::move(buttons));
    return selectionScreen;
}

}  // namespace Velmora
