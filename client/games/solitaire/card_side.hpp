#pragma once

#include <optional>
#include <vector>

#include "engine/render/renderer.hpp"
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
    // Everything the triangles come from: while it stays the same, the last ones are drawn
    // again instead of being rebuilt.
    struct MeshKey {
        Engine::Matrix2D toScreen;
        Engine::Rect local;
        Engine::Color color, outlineColor, glowColor;
        float cornerRadius, outlineWidth, glowStrength, alpha;
        bool operator==(const MeshKey&) const = default;
    };
    void BuildMesh(const MeshKey& key);

    std::optional<MeshKey> meshKey_;
    std::vector<Engine::Vertex> vertices_;
    std::vector<int> indices_;
    Engine::Color outlineColor_{};
    Engine::Color glowColor_{};
    float cornerRadius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    float glowStrength_ = 0.0f;
};

}  // namespace Velmora::Solitaire
