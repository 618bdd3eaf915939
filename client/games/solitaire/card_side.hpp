#pragma once

#include "engine/ui/graphic.hpp"

namespace Velmora::Solitaire {

// One side of a card (or a layer on it): a rounded rectangle with an optional outline and a
// soft halo. It is drawn as triangles through the element's whole matrix, so it leans with a
// tilted card and narrows with a turning one.
class CardSide : public Engine::Graphic {
  public:
    CardSide() { raycastTarget_ = false; }

    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    void SetOutline(Engine::Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    // A halo around the side; strength 0 turns it off, 1 is full.
    void SetGlow(Engine::Color color, float strength);
    float GlowStrength() const { return glowStrength_; }

    void Draw(Engine::UiDrawContext& context) override;

  private:
    Engine::Color outlineColor_{};
    Engine::Color glowColor_{};
    float cornerRadius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    float glowStrength_ = 0.0f;
};

}  // namespace Velmora::Solitaire
