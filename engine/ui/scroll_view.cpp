/*
 * Moves a content rectangle within a viewport by dragging, inertia or normalised positions, and
 * pushes it back when it passes an edge. Moves write the content's anchored position and then
 * force a layout, because bounds are measured from laid-out corners and would otherwise be stale.
 * Drags set the position directly, while LateUpdate derives a velocity from the distance covered
 * per frame and carries it on after the release. Clamp corrects the drag and inertia moves before
 * listeners are told; SetContentPosition applies its value unclamped.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {
namespace {

struct Bounds {
    Vector2 min, max;
};

// The rectangle of rect in the space of view (both laid out), as an axis-aligned box.
Bounds BoundsIn(const RectTransform& rect, const RectTransform& view) {
    Vector2 corners[4];
    rect.CanvasCorners(corners);
    Matrix2D toView = view.ToCanvas().Inverse();
    // Starts from a real corner, since a zero box would wrongly include the view's origin. Using
    // all four corners keeps the box right when the content is turned relative to the view.
    Bounds b{toView.Apply(corners[0]), toView.Apply(corners[0])};
    for (const Vector2& c : corners) {
        Vector2 p = toView.Apply(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Returns the shift that brings content back within one axis of the view, or 0. With a view from 0
// to 200 and content from -300 to 50, the gap at the far end gives +150.
float AxisOverflow(float contentMin, float contentMax, float viewMin, float viewMax,
                   bool alignToMax) {
    float contentSize = contentMax - contentMin;
    float viewSize = viewMax - viewMin;
    // Short content has to be handled first, since it can leave gaps at both ends. Content from 20
    // to 120 in a view from 0 to 200 moves by +80 to the top, or by -20 to the left.
    if (contentSize <= viewSize) {
        // Short content rests against the top (vertical) or left (horizontal) edge.
        return alignToMax ? viewMax - contentMax : viewMin - contentMin;
    }
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0.0f;
}

Vector2 LocalPosition(const RectTransform& rect) {
    RectTransform* parent = rect.ParentRect();
    if (!parent) return rect.CanvasPosition();
    return parent->ToCanvas().Inverse().Apply(rect.CanvasPosition());
}

}  // namespace

RectTransform* ScrollView::Viewport() const {
    // Falls back to the RectTransform on the same object. That lookup can also yield null, so
    // callers check the result.
    return viewport_ ? viewport_ : GetGameObject().GetComponent<RectTransform>();
}

Vector2 ScrollView::ContentPosition() const {
    return content_ ? content_->AnchoredPosition() : Vector2{};
}

void ScrollView::SetContentPosition(Vector2 position) {
    if (!content_) return;
    content_->SetAnchoredPosition(position);
    Layout::ForceRebuild(*content_);
    onValueChanged_.Invoke(position);
}

Vector2 ScrollView::Overflow() const {
    RectTransform* view = Viewport();
    if (!content_ || !view) return {};
    Bounds c = BoundsIn(*content_, *view);
    Rect v = view->LocalRect();
    // Local rectangles have y up, so Bottom(), the larger y, is the visible top edge. That is why
    // the vertical axis aligns to its maximum.
    return {AxisOverflow(c.min.x, c.max.x, v.x, v.Right(), false),
            AxisOverflow(c.min.y, c.max.y, v.y, v.Bottom(), true)};
}

Vector2 ScrollView::ScrollableSize() const {
    RectTransform* view = Viewport();
    if (!content_ || !view) return {};
    Bounds c = BoundsIn(*content_, *view);
    return {std::max(0.0f, (c.max.x - c.min.x) - view->Width()),
            std::max(0.0f, (c.max.y - c.min.y) - view->Height())};
}

float ScrollView::VerticalNormalizedPosition() const {
    RectTransform* view = Viewport();
    Vector2 span = ScrollableSize();
    // With nothing to scroll the position counts as the top, which also avoids dividing by zero.
    if (!content_ || !view || span.y <= 0) return 1.0f;
    Bounds c = BoundsIn(*content_, *view);
    // 1 when the content's top meets the viewport's top.
    float scrolled = c.max.y - view->LocalRect().Bottom();
    // Content 500 high in a view of 200 has a span of 300; when its top is 75 above the view's
    // top, the result is 1 - 75 / 300 = 0.75.
    return std::clamp(1.0f - scrolled / span.y, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    RectTransform* view = Viewport();
    if (!content_ || !view) return;
    // The layout has to be current before span and bounds are read, for example after children
    // were added. The content then moves by the difference between the wanted and the measured
    // top: value 0.25 with a span of 300 puts the top 225 above the view's. Vertical velocity is
    // cleared so that inertia doesn't carry it away again.
    Layout::ForceRebuild(*content_);
    Vector2 span = ScrollableSize();
    Bounds c = BoundsIn(*content_, *view);
    float wantedTop = view->LocalRect().Bottom() + (1.0f - std::clamp(value, 0.0f, 1.0f)) * span.y;
    Vector2 p = content_->AnchoredPosition();
    velocity_.y = 0;
    SetContentPosition({p.x, p.y + (wantedTop - c.max.y)});
}

float ScrollView::HorizontalNormalizedPosition() const {
    RectTransform* view = Viewport();
    Vector2 span = ScrollableSize();
    if (!content_ || !view || span.x <= 0) return 0.0f;
    Bounds c = BoundsIn(*content_, *view);
    float scrolled = view->LocalRect().x - c.min.x;
    return std::clamp(scrolled / span.x, 0.0f, 1.0f);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    RectTransform* view = Viewport();
    if (!content_ || !view) return;
    Layout::ForceRebuild(*content_);
    Vector2 span = ScrollableSize();
    Bounds c = BoundsIn(*content_, *view);
    // Scrolling right moves the content left, so the wanted left edge lies value times the span
    // before the view's.
    float wantedLeft = view->LocalRect().x - std::clamp(value, 0.0f, 1.0f) * span.x;
    Vector2 p = content_->AnchoredPosition();
    velocity_.x = 0;
    SetContentPosition({p.x + (wantedLeft - c.min.x), p.y});
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    if (!enabled_ || !content_) return;
    dragging_ = true;
    velocity_ = {};
    // From where the press started, so the content stays under the finger.
    pointerStart_ = UiSystem::Main().ScreenToCanvas(*content_, data.pressPosition);
    contentStart_ = content_->AnchoredPosition();
    // Starts the velocity estimate from here; otherwise the first frame of the drag could count an
    // older movement.
    previousPosition_ = contentStart_;
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (!enabled_ || !dragging_ || !content_) return;
    Vector2 pointer = UiSystem::Main().ScreenToCanvas(*content_, data.position);
    Vector2 offset = pointer - pointerStart_;
    if (!horizontal_) offset.x = 0;
    if (!vertical_) offset.y = 0;
    // The offset is taken from the start of the drag and not from the last event, so rounding and
    // earlier clamping don't add up and the content meets the pointer again when it returns from
    // beyond an edge.
    content_->SetAnchoredPosition(contentStart_ + offset);
    Layout::ForceRebuild(*content_);
    Clamp();
    onValueChanged_.Invoke(content_->AnchoredPosition());
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::Clamp() {
    Vector2 overflow = Overflow();
    if (overflow.x == 0 && overflow.y == 0) return;
    Vector2 p = content_->AnchoredPosition();
    content_->SetAnchoredPosition({p.x + (horizontal_ ? overflow.x : 0), p.y + overflow.y});
    // Reaching an edge ends the motion on that axis only; the other axis keeps gliding.
    if (overflow.x != 0) velocity_.x = 0;
    if (overflow.y != 0) velocity_.y = 0;
    Layout::ForceRebuild(*content_);
}

void ScrollView::LateUpdate() {
    if (!content_) return;
    float dt = Time::UnscaledDeltaTime();
    Vector2 position = content_->AnchoredPosition();
    if (dragging_) {
        if (dt > 0) {
            Vector2 frameVelocity = (position - previousPosition_) / dt;
            // Blends towards this frame's speed to smooth uneven input. A frame of 0.02 s takes
            // 20% of the new value, and one of 0.1 s or longer replaces the old value entirely.
            velocity_ = Vector2::Lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10.0f));
        }
    } else if (inertia_ && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to about 135 after one second. Speeds below 1 unit per second are set to
        // 0, which ends the glide.
        velocity_ = velocity_ * std::pow(deceleration_, dt);
        if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
        if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
        Vector2 next = position + velocity_ * dt;
        content_->SetAnchoredPosition(next);
        Layout::ForceRebuild(*content_);
        Clamp();
        onValueChanged_.Invoke(content_->AnchoredPosition());
    } else if (!inertia_) {
        velocity_ = {};
    }
    // Read again after any clamping, so the next frame's velocity reflects where the content
    // really ended up.
    previousPosition_ = content_->AnchoredPosition();
}

namespace ScrollRectExtensions {
Vector2 GetSnapToPositionToBringChildIntoView(ScrollView& scrollView, RectTransform& child) {
    // Positions come from the last layout pass, so the child is laid out before they are read. A
    // viewport at (0, 0) and a child at (0, -300), both in their parents' space, give (0, 300).
    // The scroll view itself is not moved; the caller applies the result.
    Layout::ForceRebuild(child);
    RectTransform* viewport = scrollView.Viewport();
    Vector2 viewportLocal = viewport ? LocalPosition(*viewport) : Vector2{};
    Vector2 childLocal = LocalPosition(child);
    return {-(viewportLocal.x + childLocal.x), -(viewportLocal.y + childLocal.y)};
}
}  // namespace ScrollRectExtensions

}  // namespace Velmora::Engine
