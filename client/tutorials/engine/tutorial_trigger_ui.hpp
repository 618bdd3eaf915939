#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

namespace Engine {
class Canvas;
class ClickReceiver;
}  // namespace Engine

// Makes one button usable above the tutorial overlay: while interaction is on the button has
// its own drawing layer and click receiver, and each click reports a Button action (before the
// button's own action runs) while the player is in a tutorial.
class TutorialTriggerUI : public Engine::Component {
  public:
    void SetButton(Engine::Button* button);
    Engine::Button* GetButton() const { return _tutorialButton.Get(); }
    // `overlayOrder` is the overlay's sorting order; the button draws just above it.
    void ToggleInteraction(bool state, int overlayOrder = 0);
    bool IsInteractionOn() const { return listenerId_ >= 0; }

    void OnDestroy() override;

  private:
    // Weak: the button may go with a rebuilt list before this trigger does.
    Engine::ObjectRef<Engine::Button> _tutorialButton;
    Engine::Canvas* canvas_ = nullptr;
    Engine::ClickReceiver* receiver_ = nullptr;
    int listenerId_ = -1;
};

}  // namespace Velmora
