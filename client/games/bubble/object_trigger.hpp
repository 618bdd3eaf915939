#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace Velmora::Bubble {

class Bubble;

// Records the bubbles inside the death zone; the first one found pinned ends the
// match (once).
class DeathZoneBorder : public Engine::Component {
  public:
    bool ReachedEnd() const { return _reachedEnd; }
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    void Update() override;
    void Rearm() { _reachedEnd = false; }

  private:
    std::vector<Bubble*> _bubbleToCheck;
    bool _reachedEnd = false;
};

// Pops falling bubbles that reach the bottom, scoring each.
class BottomBorder : public Engine::Component {
  public:
    int FallingBubbleLayerIndex = 14;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Velmora::Bubble
