#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/rect.hpp"
#include "engine/ui/matrix2d.hpp"

namespace Velmora::Engine {

class Renderer;
class RectTransform;

// What a graphic needs to draw itself this frame.
struct UiDrawContext {
    Renderer& renderer;
    Matrix2D canvasToScreen;
    float alpha = 1.0f;        // from the opacity groups above
    std::optional<Rect> clip;  // screen pixels, from the masks above
    float canvasScale = 1.0f;  // screen pixels per canvas unit

    // The element's rectangle on screen (axis-aligned bounds when turned).
    Rect ScreenBounds(const RectTransform& rect) const;
    // Own space of the element to screen pixels.
    Matrix2D ToScreen(const RectTransform& rect) const;
};

// Something drawn in a UI element's rectangle. RaycastTarget decides whether it catches
// pointer events (it does even when fully transparent, as an invisible blocker must).
class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* GetRect() const;
    virtual void Draw(UiDrawContext& context) = 0;
    // A point in canvas units; the default is the element's rectangle.
    virtual bool HitTest(Vector2 canvasPoint) const;

  protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;

  private:
    // The object's first rectangle, found once and kept while it lives.
    mutable ObjectRef<RectTransform> rect_;
};

}  // namespace Velmora::Engine
