#pragma once

#include <vector>

#include "client/games/bubble/aim_dot.hpp"
#include "engine/core/component.hpp"

namespace Velmora::Bubble {

struct RaycastData;

// The dotted aim line along a cast path, from this object (the cannon) through every
// bounce; the dots march along it and thin towards its end.
class AimLine : public Engine::Component {
  public:
    int _lineLength = 15;
    float _dotStartScale = 1.7f;
    float _dotEndScale = 0.5f;
    float _distanceBetweenDots = 0.6f;
    float _dotAnimationSpeed = 0.4f;
    static constexpr int kDotsPerBounce = 20;

    void DrawAimLine(const RaycastData& raycastData);
    // Fades every dot out.
    void Hide();
    const std::vector<AimDot>& Dots() const { return _dots; }
    // Dots the last drawn path uses.
    int ShownCount() const { return shown_; }
    // The last drawn path ends in a free landing cell.
    bool IsLandable() const { return landable_; }

    void Awake() override;
    void Update() override;

  private:
    struct Spot {
        Engine::Vector2 at;
        Engine::Vector2 next;
    };
    void AddSegment(Engine::Vector2 from, Engine::Vector2 to, int maxDots,
                    std::vector<Spot>& spots) const;
    float SizeOf(int index, int count) const;

    std::vector<AimDot> _dots;
    int shown_ = 0;
    bool landable_ = false;
};

}  // namespace Velmora::Bubble
