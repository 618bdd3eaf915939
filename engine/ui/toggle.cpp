/*
 * Keeps an on/off value and a ranged value in step with what is drawn for them. User input goes
 * through the notifying setters, while the WithoutNotify variants update value and visuals
 * silently. Pointer input on the slider becomes a fraction of the track and ends in SetValue,
 * which clamps before comparing.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    check_ = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (check_) check_->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

float Slider::Clamp(float value) const {
    // std::clamp needs its low bound first, so sorting the ends lets a range run backwards, such
    // as 10 down to 0.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    value_ = Clamp(value_);
    ShowValue();
}

void Slider::SetValue(float value) {
    float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    ShowValue();
    onValueChanged_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    ShowValue();
}

float Slider::NormalizedValue() const {
    // An empty range yields 0 instead of dividing by zero; with a range of 10 to 0, a value of 7.5
    // gives 0.25.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::ShowValue() {
    float t = NormalizedValue();
    if (fill_) fill_->SetAnchors({0, 0}, {t, 1});
    if (handle_) handle_->SetAnchors({t, 0}, {t, 1});
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    // Values run along the fill's area (the track), else along the slider itself.
    RectTransform* rect = fill_ ? fill_->ParentRect() : nullptr;
    if (!rect) rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect || rect->Width() <= 0) return;
    Vector2 canvasPoint = UiSystem::Main().ScreenToCanvas(*rect, screen);
    Vector2 local = rect->ToCanvas().Inverse().Apply(canvasPoint);
    // A press 160 into a 640 wide track gives 0.25, so a 0 to 10 range asks for 2.5, or 3 with
    // whole numbers.
    float t = std::clamp((local.x - rect->LocalRect().x) / rect->Width(), 0.0f, 1.0f);
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}
void Slider::OnBeginDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}
void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}

// The value is reapplied here, so a fill or handle assigned after it was set still gets placed.
void Slider::LateUpdate() {
    Selectable::LateUpdate();
    ShowValue();
}

}  // namespace Velmora::Engine
