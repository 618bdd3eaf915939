/*
 * Freezes or only mutes the match while the player decides whether to give up. Show and Hide both
 * ask PauseManager whether allowance is left, and act on the game through GameManager and on input
 * readers through MatchInputGate. Update keeps the allowance text current.
 */
#include "client/match/lifecycle/give_up_popup.hpp"

#include <cmath>
#include <cstdio>

#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "client/match/lifecycle/pause_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void GiveUpPopup::SetReferences(GameManager* gameManager, PauseManager* pauseManager,
                                Engine::Text* pauseTimer, std::string pauseTimerLabel) {
    _gameManager = gameManager;
    _pauseManager = pauseManager;
    _pauseTimer = pauseTimer;
    _pauseTimerLS = std::move(pauseTimerLabel);
}

// Fractions are dropped: 899.7 becomes 899 and gives "00:14:59". Two digits is the minimum width,
// so 360000 seconds give "100:00:00".
std::string GiveUpPopup::FormatAllowance(float seconds) {
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60,
                  whole % 60);
    return text;
}

void GiveUpPopup::Show() {
    // Without a pause manager no allowance counts as left, so time is not frozen.
    const bool allowanceLeft = _pauseManager && !_pauseManager->IsTimerEnded();
    if (_gameManager) {
        if (allowanceLeft) {
            _gameManager->ToggleGame(false);
        } else {
            _gameManager->ToggleInputs(false);
        }
    }
    _isShowing = true;
    MatchInputGate::SetBlockedByPopup(true);
    Popup::Show();
}

void GiveUpPopup::Hide() {
    _isShowing = false;
    // The gate opens before input is switched on below; a reader that asks Filter would otherwise
    // refuse that request.
    MatchInputGate::SetBlockedByPopup(false);
    if (_gameManager) {
        // Asked again because the allowance can run out while the popup is up. PauseManager has
        // then already set the time scale to 1, and only input has to return.
        const bool allowanceLeft = _pauseManager && !_pauseManager->IsTimerEnded();
        if (_gameManager->HasGameEnded()) {
            // The match is over: only the time scale comes back, input stays off.
            _gameManager->ToggleTimeScale(true);
        } else if (allowanceLeft) {
            _gameManager->ToggleGame(true);
        } else {
            _gameManager->ToggleInputs(true);
        }
    }
    Popup::Hide();
}

// Hiding first matters: Hide may switch input on, and the end of the match must have the last word
// and switch it off.
void GiveUpPopup::LeaveGame() {
    Hide();
    if (_gameManager) _gameManager->LeaveGame();
}

void GiveUpPopup::Update() {
    const float remaining = _pauseManager ? _pauseManager->PauseTimer() : 0.0f;
    allowanceText_ = _pauseTimerLS + " " + FormatAllowance(remaining);
    if (_pauseTimer) _pauseTimer->SetText(allowanceText_);
}

// The gate is static and outlives this popup, so leaving it closed would block input in the next
// match.
void GiveUpPopup::OnDisable() {
    if (_isShowing) MatchInputGate::SetBlockedByPopup(false);
}

}  // namespace Velmora
