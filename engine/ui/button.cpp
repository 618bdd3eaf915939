/*
 * Tints a graphic to show whether its control is disabled, pressed or normal, and fires a button's
 * click. Pointer events just set the pressed flag; LateUpdate turns it into a colour.
 */
#include "engine/ui/button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {

bool Selectable::IsInteractable() const {
    return interactable_ && UiSystem::GroupsAllowInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    // Both start equal, so the first LateUpdate does not mistake the graphic's own colour for an
    // outside change.
    if (target_) baseColor_ = lastWritten_ = target_->GetColor();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnDisable() {
    pressed_ = false;
}

void Selectable::LateUpdate() {
    if (!target_ || !transition_) return;
    Color tint = !IsInteractable() ? disabledTint_ : (pressed_ ? pressedTint_ : normalTint_);
    // With base red 0.8 and tint 0.5, 0.4 is written; reading 0.4 back leaves the base at 0.8, so
    // tints do not pile up.
    Color current = target_->GetColor();
    // A colour someone else set since our last write becomes the new base colour.
    if (current.r != lastWritten_.r || current.g != lastWritten_.g || current.b != lastWritten_.b)
        baseColor_ = current;
    // Keep the alpha others animate; tint only the colour.
    lastWritten_ = {baseColor_.r * tint.r, baseColor_.g * tint.g, baseColor_.b * tint.b, current.a};
    target_->SetColor(lastWritten_);
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace Velmora::Engine
