/*
 * Turns an element's own rectangle into screen pixels for drawing and tests pointer positions
 * against it, with GetRect as the one lookup that HitTest and derived graphics share.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Engine {

Matrix2D UiDrawContext::ToScreen(const RectTransform& rect) const {
    return canvasToScreen * rect.ToCanvas();
}

Rect UiDrawContext::ScreenBounds(const RectTransform& rect) const {
    Matrix2D m = ToScreen(rect);
    Rect r = rect.LocalRect();
    Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.Right(), r.y}),
                          m.Apply({r.Right(), r.Bottom()}), m.Apply({r.x, r.Bottom()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // A 100 by 20 rectangle turned a quarter at scale 1 yields 20 by 100.
    for (const Vector2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

RectTransform* Graphic::GetRect() const {
    if (RectTransform* kept = rect_.Get()) return kept;
    RectTransform* found = GetGameObject().GetComponent<RectTransform>();
    // Only a successful lookup is kept, so a rectangle component added later is still found on a
    // later call.
    if (found) rect_ = found->Ref().StaticCast<RectTransform>();
    return found;
}

bool Graphic::HitTest(Vector2 canvasPoint) const {
    RectTransform* rect = GetRect();
    return rect && rect->ContainsCanvasPoint(canvasPoint);
}

}  // namespace Velmora::Engine
