/*
 * Keeps one controller alive and switches between its screens, hiding the old one before
 * displaying the new.
 */
#include "client/ui/screen_controller.hpp"

#include "client/ui/screen_base.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace Velmora {

ScreenController* ScreenController::instance_ = nullptr;

void ScreenController::Awake() {
    if (instance_ && instance_ != this) {
        Engine::World::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
}

void ScreenController::Start() {
    // A rejected duplicate must not initialise screens, even if Start still reaches it.
    if (instance_ != this) return;
    for (ScreenBase* screen : GetGameObject().GetComponentsInChildren<ScreenBase>(true)) {
        screen->Initialize();
    }
    if (_firstScreen) ChangeScreen(_firstScreen);
}

void ScreenController::OnDestroy() {
    // A duplicate being destroyed must leave the real instance registered.
    if (instance_ == this) instance_ = nullptr;
}

void ScreenController::ChangeScreen(ScreenBase* newScreen) {
    if (!newScreen || newScreen == _currentScreen) return;
    if (_currentScreen) _currentScreen->HideScreen();
    // Set before displaying, so code run by DisplayScreen already sees the new screen as current.
    _currentScreen = newScreen;
    newScreen->DisplayScreen();
}

}  // namespace Velmora
