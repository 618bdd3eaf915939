#include "client/meta/selection/game_selection_screen_builder.hpp"

#include <vector>

#include "client/core/scenes/scene_catalogue.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using Engine::Button;
using Engine::GameObject;
namespace UiFactory = Engine::UiFactory;

GameSelectionScreen& BuildGameSelectionScreen(GameObject& screens) {
    auto& catalogue = SceneCatalogue::Main();
    GameObject& selection = UiFactory::CreateRect("GameSelectionScreen", screens);
    auto& selectionScreen = selection.AddComponent<GameSelectionScreen>();
    Engine::Text& title =
        UiFactory::CreateText("Title", selection, "Choose a game", 64.0f, UiFactory::Theme().text);
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.86f}, {0.95f, 0.98f});
    std::vector<GameSelectionScreen::GameButton> buttons;
    const auto& games = catalogue.Games();
    for (std::size_t i = 0; i < games.size(); ++i) {
        float top = 0.8f - static_cast<float>(i) * 0.19f;
        Button& button = UiFactory::CreateButton(games[i]->GameName() + "Button", selection,
                                                 games[i]->GameName(), UiFactory::Theme().primary);
        UiFactory::Span(button.GetGameObject(), {0.1f, top - 0.16f}, {0.9f, top});
        buttons.push_back({games[i].get(), &button});
    }
    selectionScreen.SetGameButtons(std::move(buttons));
    return selectionScreen;
}

}  // namespace Velmora
