#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/ui_action.hpp"

namespace Velmora::Engine {

class Graphic;

// Tints its target graphic by state (normal, pressed, disabled). Interactable when its own
// flag is set and no opacity group above forbids it. A colour set on the target from outside
// is kept as the colour the tints apply to.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* graphic);
    // Tints multiply the target's own colour.
    void SetTints(Color normal, Color pressed, Color disabled) {
        normalTint_ = normal;
        pressedTint_ = pressed;
        disabledTint_ = disabled;
    }
    // Off: the target keeps its colour whatever the state.
    void SetTransitionEnabled(bool enabled) { transition_ = enabled; }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool transition_ = true;
    Graphic* target_ = nullptr;
    Color baseColor_ = Color::White();
    Color lastWritten_ = Color::White();
    Color normalTint_ = Color::White();
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint_{0.45f, 0.47f, 0.55f, 1.0f};
};

// Raises OnClick when clicked while interactable (also from Click(), for scripts).
class Button : public Selectable, public PointerClickHandler {
  public:
    UiAction<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& data) override;
    // A click as a player would make it, minus the pointer: ignored when not interactable.
    void Click();

  private:
    UiAction<> onClick_;
};

}  // namespace Velmora::Engine
