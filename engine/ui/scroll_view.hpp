#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/ui_action.hpp"

namespace Velmora::Engine {

class RectTransform;

// Scrolls its content inside the viewport by dragging, keeps moving with inertia after the
// release (slowing by the deceleration rate per second, real time) and clamps the content so
// it never leaves the viewport's edges. Normalised positions: 0 bottom or left, 1 top or right.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  public:
    RectTransform* Content() const { return content_; }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetAxes(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }
    // Off: drags do nothing (the content stays where it is).
    bool ScrollingEnabled() const { return enabled_; }
    void SetScrollingEnabled(bool enabled) { enabled_ = enabled; }

    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 anchoredPosition);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void ScrollToTop() { SetVerticalNormalizedPosition(1.0f); }

    UiAction<Vector2>& OnValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;

    // How far the content lies outside the allowed range (add it to come back in), in
    // canvas units.
    Vector2 Overflow() const;
    // Scrollable span along each axis (content size minus viewport size, at least 0).
    Vector2 ScrollableSize() const;

  private:
    void Clamp();
    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    bool horizontal_ = false;
    bool vertical_ = true;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    bool enabled_ = true;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Vector2 velocity_;
    UiAction<Vector2> onValueChanged_;
};

// Scrolling a child into view.
namespace ScrollRectExtensions {
// After a forced layout: the negated sum of the viewport's and the child's local positions.
Vector2 GetSnapToPositionToBringChildIntoView(ScrollView& scrollView, RectTransform& child);
}  // namespace ScrollRectExtensions

}  // namespace Velmora::Engine
