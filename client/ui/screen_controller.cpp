/*
 * Switches screens by hiding the current one before displaying the next, once Awake has claimed
 * the single instance and Start has initialised the screens.
 */
#include "client/ui/screen_controller.hpp"

#include "client/ui/screen_base.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora {

Engine::SceneSingleton<ScreenController> ScreenController::instance_;

void ScreenController::Awake() {
    instance_.Claim(*this);
}

void ScreenController::Start() {
    // A controller that did not get the claim must leave the screens alone.
    if (Instance() != this) return;
    for (ScreenBase* screen : GetGameObject().GetComponentsInChildren<ScreenBase>(true)) {
        screen->Initialize();
    }
    // Comes after the loop, because Initialize hides a screen and would hide this one again.
    if (_firstScreen) ChangeScreen(_firstScreen);
}

void ScreenController::OnDestroy() {
    instance_.Release(*this);
}

void ScreenController::ChangeScreen(ScreenBase* newScreen) {
    if (!newScreen || newScreen == _currentScreen) return;
    if (_currentScreen) _currentScreen->HideScreen();
    _currentScreen = newScreen;
    newScreen->DisplayScreen();
}

}  // namespace Velmora
