/*
 * Draws the two picture elements straight to the renderer in screen pixels. Image::Draw works out
 * a screen rectangle, cuts it to the fill amount, lays any glow down first, and then takes one
 * path: the sprite if it is valid, otherwise the chosen shape. RawImage::Draw instead covers its
 * bounds with repeated copies of a texture under a temporary clip. Both scale their colours by the
 * context's alpha and draw nothing when the element has no rectangle.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Engine {
namespace {

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Cuts the rectangle to the filled part (screen space: y grows downwards).
Rect Filled(Rect r, FillMethod method, float amount) {
    switch (method) {
        case FillMethod::Horizontal:
            r.width *= amount;
            break;
        case FillMethod::Vertical:
            // Fills from the bottom edge up: with height 100 and amount 0.25, the top moves down
            // 75 and the bottom 25 stay.
            r.y += r.height * (1 - amount);
            r.height *= amount;
            break;
        case FillMethod::None:
            break;
    }
    return r;
}

}  // namespace

void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rect = GetRect();
    if (!rect) return;
    Renderer& r = ctx.renderer;
    Color color = WithAlpha(color_, ctx.alpha);
    if (color.a <= 0.0f && outlineWidth_ <= 0) return;
    Matrix2D m = ctx.ToScreen(*rect);
    float angle = -m.RotationDegrees();
    bool turned = std::fabs(angle) > 0.01f;
    Rect bounds = ctx.ScreenBounds(*rect);
    if (turned) {
        // Bounds of a turned rectangle are larger than it; draw the unturned size about the centre.
        Vector2 scale = m.AxisScale();
        Rect local = rect->LocalRect();
        Vector2 center = m.Apply({local.x + local.width * 0.5f, local.y + local.height * 0.5f});
        float w = local.width * scale.x, h = local.height * scale.y;
        bounds = {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
    if (fillMethod_ != FillMethod::None) bounds = Filled(bounds, fillMethod_, fillAmount_);
    if (bounds.width <= 0 || bounds.height <= 0) return;
    if (glowStrength_ > 0.0f) {
        // Rings of falling opacity outside the shape.
        float reach = 18.0f * m.AxisScale().y;
        // The widest ring goes first, so the smaller ones build up over it towards the shape. At
        // scale 1 and full strength, i = 3 grows 18 pixels at 0.15 of the glow's opacity and i = 1
        // grows 6 at 0.45.
        for (int i = 3; i >= 1; --i) {
            float grow = reach * i / 3.0f;
            Color glow = WithAlpha(glowColor_, ctx.alpha * glowStrength_ * (0.45f / i));
            r.FillRoundedRect({bounds.x - grow, bounds.y - grow, bounds.width + 2 * grow,
                               bounds.height + 2 * grow},
                              cornerRadius_ * m.AxisScale().y + grow, glow);
        }
    }

    if (sprite_.IsValid()) {
        Rect dest = bounds;
        if (preserveAspect_ && sprite_.size.x > 0 && sprite_.size.y > 0) {
            // The smaller ratio makes the whole sprite fit: 200 by 100 in a 100 by 100 box gives s
            // = 0.5, so 100 by 50, centred.
            float s = std::min(bounds.width / sprite_.size.x, bounds.height / sprite_.size.y);
            dest = {bounds.Center().x - sprite_.size.x * s * 0.5f,
                    bounds.Center().y - sprite_.size.y * s * 0.5f, sprite_.size.x * s,
                    sprite_.size.y * s};
        }
        // A sprite replaces the generated shape, so the gradient and outline below play no part.
        r.DrawTexture(sprite_.texture, sprite_.source, dest, color, angle);
        return;
    }
    float scale = m.AxisScale().y;
    Color bottom = gradientBottom_ ? WithAlpha(*gradientBottom_, ctx.alpha) : color;
    switch (shape_) {
        case ImageShape::Circle: {
            float radius = std::min(bounds.width, bounds.height) * 0.5f;
            r.FillCircle(bounds.Center(), radius, color);
            if (outlineWidth_ > 0)
                r.OutlineCircle(bounds.Center(), radius, WithAlpha(outlineColor_, ctx.alpha),
                                outlineWidth_ * scale);
            return;
        }
        case ImageShape::RoundedRectangle:
            if (outlineWidth_ > 0 && color.a < 1.0f) {
                // A see-through fill must not show an outline drawn as a solid shape under it.
                r.FillRoundedRectGradient(bounds, cornerRadius_ * scale, color, bottom);
                r.OutlineRoundedRect(bounds, cornerRadius_ * scale,
                                     WithAlpha(outlineColor_, ctx.alpha), outlineWidth_ * scale);
                return;
            }
            if (outlineWidth_ > 0) {
                // With an opaque fill the outline is a full shape in the outline colour, and the
                // smaller fill drawn over it leaves a rim: width 2 at scale 1.5 leaves 3 pixels a
                // side.
                r.FillRoundedRect(bounds, cornerRadius_ * scale,
                                  WithAlpha(outlineColor_, ctx.alpha));
                float inset = outlineWidth_ * scale;
                bounds = {bounds.x + inset, bounds.y + inset, bounds.width - 2 * inset,
                          bounds.height - 2 * inset};
            }
            r.FillRoundedRectGradient(bounds, std::max(0.0f, cornerRadius_ * scale - 1.0f), color,
                                      bottom);
            return;
        case ImageShape::Rectangle:
            if (gradientBottom_) {
                r.FillRoundedRectGradient(bounds, 0.0f, color, bottom);
            } else {
                r.FillRect(bounds, color);
            }
            if (outlineWidth_ > 0)
                r.OutlineRect(bounds, WithAlpha(outlineColor_, ctx.alpha), outlineWidth_ * scale);
            return;
    }
}

void RawImage::Draw(UiDrawContext& ctx) {
    RectTransform* rect = GetRect();
    if (!rect || texture_ == kNoTexture) return;
    Rect bounds = ctx.ScreenBounds(*rect);
    // The uv size is a divisor below, so zero must stop here.
    if (bounds.width <= 0 || bounds.height <= 0 || uvRect_.width <= 0 || uvRect_.height <= 0)
        return;
    Color color = WithAlpha(color_, ctx.alpha);
    Renderer& r = ctx.renderer;
    // One tile covers width / uv width pixels; the offset (in tiles) shifts where tiles start.
    float tileW = bounds.width / uvRect_.width;
    float tileH = bounds.height / uvRect_.height;
    // Floor keeps the offset between 0 and 1 for negative scrolls too: 2.25 becomes 0.25 and -0.25
    // becomes 0.75.
    float offsetX = uvRect_.x - std::floor(uvRect_.x);
    float offsetY = uvRect_.y - std::floor(uvRect_.y);
    Rect clip = ctx.clip ? Rect::Intersect(*ctx.clip, bounds) : bounds;
    r.SetClip(clip);
    float startX = bounds.x - offsetX * tileW;
    // Texture y runs downwards on screen while uv y runs upwards.
    float startY = bounds.Bottom() + offsetY * tileH - std::ceil(uvRect_.height + 1) * tileH;
    // With bounds from 0 to 100, uv height 1 and offset 0.25, startY is -75, so the tiles at -75
    // and 25 cover the whole height.
    for (float y = startY; y < bounds.Bottom(); y += tileH) {
        if (y + tileH <= bounds.y) continue;
        for (float x = startX; x < bounds.Right(); x += tileW) {
            r.DrawTexture(texture_, std::nullopt, {x, y, tileW, tileH}, color, 0.0f);
        }
    }
    // Tiles can overhang the bounds, hence the narrower clip above; what is drawn next needs the
    // context's own clip back.
    r.SetClip(ctx.clip);
}

}  // namespace Velmora::Engine
