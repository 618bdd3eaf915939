/*
 * Lays out rich text and draws it inside an element's rectangle. The setters only store values;
 * Layout rebuilds its result when the inputs in its key differ, and Draw scales a copy of that
 * result to the screen.
 */
#include "engine/ui/text.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_atlas.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {

void Text::SetText(std::string text) {
    text_ = std::move(text);
}

const RichLayout& Text::Layout() {
    RectTransform* rect = GetRect();
    float width = rect && wrap_ ? rect->Width() : 0.0f;
    // Alpha is fixed at 1 here and multiplied in by Draw, so fading a text reuses the cached
    // layout.
    CacheKey key{text_, fontSize_, width,  lineSpacing_,
                 bold_, wrap_,     align_, {color_.r, color_.g, color_.b, 1.0f}};
    if (cached_ && key == cacheKey_) return layout_;
    RichStyle base{fontSize_, bold_, {color_.r, color_.g, color_.b, 1.0f}, ""};
    layout_ = RichText::Layout(RichText::Parse(text_, base), width, UiSystem::Main().Measurer(),
                               align_, lineSpacing_);
    cacheKey_ = std::move(key);
    cached_ = true;
    return layout_;
}

Vector2 Text::PreferredSize() {
    return Layout().size;
}

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rect = GetRect();
    if (!rect || text_.empty()) return;
    const RichLayout& layout = Layout();
    Rect local = rect->LocalRect();
    float boxWidth = wrap_ ? local.width : layout.size.x;
    float x = local.x;
    // Wrapped text was already aligned within the full width by the layout. Unwrapped text is
    // placed here: a 120 wide layout centred in a 200 wide box starts 40 from its left edge.
    if (!wrap_) {
        if (align_ == TextAlign::Center) x = local.x + (local.width - boxWidth) * 0.5f;
        if (align_ == TextAlign::Right) x = local.Right() - boxWidth;
    }
    float top = local.Bottom();  // y up: the top edge
    switch (valign_) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            top -= (local.height - layout.size.y) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = local.y + layout.size.y;
            break;
    }
    Matrix2D m = ctx.ToScreen(*rect);
    Vector2 origin = m.Apply({x, top});
    float scale = m.AxisScale().y;
    // Scaling a copy keeps the cached layout in canvas units for the next frame.
    RichLayout scaled = layout;
    for (PlacedRun& run : scaled.runs) {
        run.rect = {run.rect.x * scale, run.rect.y * scale, run.rect.width * scale,
                    run.rect.height * scale};
        run.run.style.size *= scale;
    }
    RichText::Draw(ctx.renderer, scaled, origin, atlas_ ? atlas_ : &SpriteAtlas::Default(),
                   maxVisible_, ctx.alpha * color_.a);
}

}  // namespace Velmora::Engine
