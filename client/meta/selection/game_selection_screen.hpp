#pragma once

#include <memory>
#include <vector>

#include "client/ui/screen_base.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;
class TournamentSelectionScreen;
namespace Engine {
class Button;
}

// The menu's first screen: one button per game description, in the session's order.
// A tap joins the free first match during the first run, and otherwise opens the game's
// tournaments.
class GameSelectionScreen : public ScreenBase {
  public:
    struct GameButton {
        GameSO* game = nullptr;
        Engine::Button* button = nullptr;
    };
    void SetGameButtons(std::vector<GameButton> buttons) { _gameButtons = std::move(buttons); }
    const std::vector<GameButton>& GameButtons() const { return _gameButtons; }
    // Where a tap leads outside the first run; without one the tap only records the choice.
    void SetTournamentSelection(TournamentSelectionScreen* screen) {
        _tournamentSelection = screen;
    }
    GameSO* SelectedGame() const { return _selectedGame; }
    // A first-match join is being sent now.
    bool IsJoining() const { return *_joining; }

    // The game button's action.
    void OnGameSelected(GameSO* game);
    // Handler of OnOpenLastGame while enabled: the tournaments of the match just played.
    void OpenTournamentSelection();

    void DisplayScreen() override;
    void Start() override;
    void Awake() override;

  private:
    static Engine::Task<> JoinFirstMatch(GameSO& game, std::shared_ptr<bool> joining);

    std::vector<GameButton> _gameButtons;
    TournamentSelectionScreen* _tournamentSelection = nullptr;
    GameSO* _selectedGame = nullptr;
    std::shared_ptr<bool> _joining = std::make_shared<bool>(false);
};

}  // namespace Velmora
