#pragma once

#include "engine/ui/button.hpp"

namespace Velmora::Engine {

class Graphic;

// On or off; a click flips it. The check graphic is shown while on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool IsOn() const { return isOn_; }
    // Notifies only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiAction<bool>& OnValueChanged() { return onValueChanged_; }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

  private:
    void ShowState();
    bool isOn_ = false;
    Graphic* check_ = nullptr;
    UiAction<bool> onValueChanged_;
};

class RectTransform;

// A value in [min, max] set by pressing or dragging along its width. The fill rectangle's
// right anchor and the handle's anchors follow the value.
class Slider : public Selectable, public BeginDragHandler, public DragHandler {
  public:
    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole) { wholeNumbers_ = whole; }
    float NormalizedValue() const;
    UiAction<float>& OnValueChanged() { return onValueChanged_; }
    void SetFillRect(RectTransform* fill) { fill_ = fill; }
    void SetHandleRect(RectTransform* handle) { handle_ = handle; }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void LateUpdate() override;

  private:
    float Clamp(float value) const;
    void SetFromPointer(Vector2 screen);
    void ShowValue();
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    UiAction<float> onValueChanged_;
};

}  // namespace Velmora::Engine
