#pragma once

#include "client/games/bubble/bubble.hpp"

namespace Velmora::Bubble {

class ColorBubble : public Bubble {
  public:
    explicit ColorBubble(int color = 0) : _color(color) {}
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
