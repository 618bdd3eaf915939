#pragma once

#include <optional>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Velmora::Engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle };
enum class FillMethod { None, Horizontal, Vertical };

// A coloured shape or a sprite filling the element's rectangle. Shapes are generated (no
// picture needed): a rectangle, a rounded rectangle or a circle, with an optional vertical
// gradient and outline. A fill method shows only FillAmount of the rectangle.
class Image : public Graphic {
  public:
    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = sprite; }
    void ClearSprite() { sprite_ = {}; }

    ImageShape Shape() const { return shape_; }
    void SetShape(ImageShape shape, float cornerRadius = 0.0f) {
        shape_ = shape;
        cornerRadius_ = cornerRadius;
    }
    float CornerRadius() const { return cornerRadius_; }
    // The colour at the bottom edge; the top edge uses the image's colour.
    void SetGradientBottom(std::optional<Color> bottom) { gradientBottom_ = bottom; }
    // A soft halo around the shape; strength 0 turns it off, 1 is full.
    void SetGlow(Color color, float strength) {
        glowColor_ = color;
        glowStrength_ = strength < 0 ? 0 : (strength > 1 ? 1 : strength);
    }
    float GlowStrength() const { return glowStrength_; }
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    void Draw(UiDrawContext& context) override;

  private:
    Sprite sprite_;
    ImageShape shape_ = ImageShape::Rectangle;
    float cornerRadius_ = 0.0f;
    std::optional<Color> gradientBottom_;
    Color outlineColor_ = Color::Clear();
    float outlineWidth_ = 0.0f;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    Color glowColor_ = Color::White();
    float glowStrength_ = 0.0f;
};

// A texture drawn with a texture rectangle: UvRect's offset scrolls the picture and its size
// repeats it (tiles).
class RawImage : public Graphic {
  public:
    TextureId Texture() const { return texture_; }
    void SetTexture(TextureId texture) { texture_ = texture; }
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uv) { uvRect_ = uv; }

    void Draw(UiDrawContext& context) override;

  private:
    TextureId texture_ = kNoTexture;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Velmora::Engine
