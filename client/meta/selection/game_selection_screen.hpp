#pragma once

#include <vector>

#include "client/ui/screen_base.hpp"

namespace Velmora {

class GameSO;
namespace Engine {
class Button;
}

// The menu's first screen: one button per game description, in the session's order.
// Choosing a tournament comes with tournament entry; a press only records the choice.
class GameSelectionScreen : public ScreenBase {
  public:
    struct GameButton {
        GameSO* game = nullptr;
        Engine::Button* button = nullptr;
    };
    void SetGameButtons(std::vector<GameButton> buttons) { _gameButtons = std::move(buttons); }
    const std::vector<GameButton>& GameButtons() const { return _gameButtons; }
    GameSO* SelectedGame() const { return _selectedGame; }

    void OnGameSelected(GameSO* game);
    void Start() override;

  private:
    std::vector<GameButton> _gameButtons;
    GameSO* _selectedGame = nullptr;
};

}  // namespace Velmora
