#pragma once

#include <string>

#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Bubble {

class ColorBubble : public Bubble {
  public:
    explicit ColorBubble(int color = 0) : _color(color) {}

    // Pool names of the effects played where it pops and where it bounces or lands.
    std::string _blastVFX{kBlastEffect};
    std::string _impactVFX{kImpactEffect};
    const std::string& ImpactVFX() const { return _impactVFX; }
    // The impact effect at a point, in the bubble's colour.
    void PlayImpact(Engine::Vector2 at) const;
    BubbleCell Cell() const override { return {BubbleKind::Color, _color}; }
    int Color() const { return _color; }
    // The colour the picture shows: it follows Color() halfway through a colour change.
    int ShownColor() const { return shownColor_; }

    void InitiateBubble(GridPosition position) override;
    void Fall() override;
    void DestroyBubble() override;
    // Recounts the colours and takes the new one.
    void ChangeColor(int newColor);
    void TrackSpecificBubble();
    // The colour the pool name promises ("Bubble{0}"), restored when reused.
    void OnEnable() override;

  private:
    int _color;
    int _templateColor = -1;
    int shownColor_ = 0;
};

}  // namespace Velmora::Bubble
