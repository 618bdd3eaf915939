#pragma once

#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"

namespace Velmora {

class ScreenBase;

// Shows one screen at a time. The single instance is reached through Instance(); a second
// controller destroys itself when it wakes.
class ScreenController : public Engine::Component {
  public:
    static ScreenController* Instance() { return instance_.Get(); }

    void SetFirstScreen(ScreenBase* screen) { _firstScreen = screen; }
    ScreenBase* CurrentScreen() const { return _currentScreen; }

    // Hides the current screen and displays newScreen; a missing screen or the current one
    // is ignored (the current screen is not filled again).
    void ChangeScreen(ScreenBase* newScreen);

    void Awake() override;
    // Initialises (hides) every screen below the controller, then shows the first screen.
    void Start() override;
    void OnDestroy() override;

  private:
    static Engine::SceneSingleton<ScreenController> instance_;
    ScreenBase* _firstScreen = nullptr;
    ScreenBase* _currentScreen = nullptr;
};

}  // namespace Velmora
