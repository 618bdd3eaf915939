/*
 * Draws the named picture over the element's screen rectangle, whole or in nine pieces, and draws
 * nothing without a rectangle, a name or a visible alpha.
 */
#include "engine/ui/svg_image.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_art.hpp"

namespace Velmora::Engine {

void SvgImage::Draw(UiDrawContext& context) {
    RectTransform* rect = GetRect();
    if (!rect || artName_.empty()) return;
    Color tint = color_;
    tint.a *= context.alpha;
    if (tint.a <= 0.0f) return;
    const Rect bounds = context.ScreenBounds(*rect);
    if (sliceBorder_ > 0.0f) {
        // The border is in canvas units and the bounds in pixels: 20 units at scale 1.5 give 30.
        SvgArt::Main().DrawSliced(context.renderer, artName_, bounds,
                                  sliceBorder_ * context.canvasScale, tint);
    } else {
        SvgArt::Main().Draw(context.renderer, artName_, bounds, tint);
    }
}

}  // namespace Velmora::Engine
