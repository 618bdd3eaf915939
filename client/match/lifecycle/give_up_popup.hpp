#pragma once

#include <string>

#include "client/ui/popup.hpp"

namespace Velmora::Engine {
class GameObject;
class Text;
}  // namespace Velmora::Engine

namespace Velmora {

class GameManager;
class PauseManager;

// The give-up popup: while it is up with pause allowance left the game is frozen
// (time scale 0) and input is off; once the allowance has run out only input stays
// off and the match runs on underneath. Leaving ends the match with the score so far.
class GiveUpPopup : public Popup {
  public:
    static constexpr float kBackgroundAlpha = 0.909f;

    void SetReferences(GameManager* gameManager, PauseManager* pauseManager,
                       Engine::Text* pauseTimer, std::string pauseTimerLabel);

    // The allowance text: "hh:mm:ss", negative values as 0.
    static std::string FormatAllowance(float seconds);
    bool IsShowing() const { return _isShowing; }
    const std::string& AllowanceText() const { return allowanceText_; }

    void Show() override;
    void Hide() override;
    // Bound to the leave button.
    void LeaveGame();

    void Update() override;
    void OnDisable() override;

  private:
    GameManager* _gameManager = nullptr;
    PauseManager* _pauseManager = nullptr;
    Engine::Text* _pauseTimer = nullptr;
    std::string _pauseTimerLS;
    bool _isShowing = false;
    std::string allowanceText_;
};

}  // namespace Velmora
