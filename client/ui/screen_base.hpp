#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

// A full-screen menu screen. The base shows and hides by activating and deactivating its
// object; screens override DisplayScreen to fill themselves before showing.
class ScreenBase : public Engine::Component {
  public:
    // Called once by the controller when it starts: hides the screen.
    virtual void Initialize();
    virtual void DisplayScreen();
    virtual void AnimateEnter() {}
    virtual void HideScreen();
    virtual void AnimateExit() {}
};

}  // namespace Velmora
