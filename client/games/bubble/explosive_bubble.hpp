#pragma once

#include <vector>

#include "client/games/bubble/bubble.hpp"

namespace Velmora::Bubble {

// A special bubble: never matched by colour, set off when it pops for any reason
// (a match reaching it, another blast, or meeting the bottom border after a fall).
class ExplosiveBubble : public Bubble {
  public:
    bool IsActivated() const { return _isActivated; }
    void DestroyBubble() override;
    virtual std::vector<Bubble*> GetAffectedBubbles() = 0;
    // Raises CheckSeparatedBalls.
    void OnFinished();
    void OnEnable() override;

  protected:
    virtual void Activate() = 0;

  private:
    bool _isActivated = false;
    Engine::TweenHandle _idleSequence;
};

// Pops every bubble within _depth units.
class BombBubble : public ExplosiveBubble {
  public:
    int _depth = 2;
    BubbleCell Cell() const override { return {BubbleKind::Bomb, -1}; }
    std::vector<Bubble*> GetAffectedBubbles() override;

  protected:
    void Activate() override;
};

// Pops the rest of its board row.
class DirectionBubble : public ExplosiveBubble {
  public:
    BubbleCell Cell() const override { return {BubbleKind::Direction, -1}; }
    std::vector<Bubble*> GetAffectedBubbles() override;

  protected:
    void Activate() override;
};

// Turns the least-counted other colour into the next bubble's colour.
class ColorChangeBubble : public ExplosiveBubble {
  public:
    BubbleCell Cell() const override { return {BubbleKind::ColorChange, -1}; }
    std::vector<Bubble*> GetAffectedBubbles() override;
    int _newColor = -1;

  protected:
    void Activate() override;
};

}  // namespace Velmora::Bubble
