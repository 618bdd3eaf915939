#include "client/meta/selection/game_selection_screen.hpp"

#include "client/core/scenes/game_so.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

void GameSelectionScreen::Start() {
    for (const GameButton& entry : _gameButtons) {
        if (!entry.button || !entry.game) continue;
        GameSO* game = entry.game;
        entry.button->SetInteractable(game->IsPlayable());
        entry.button->OnClick().AddListener([this, game] { OnGameSelected(game); });
    }
}

void GameSelectionScreen::OnGameSelected(GameSO* game) {
    _selectedGame = game;
    Engine::Log::Info("Game chosen: " + game->GameName());
}

}  // namespace Velmora
