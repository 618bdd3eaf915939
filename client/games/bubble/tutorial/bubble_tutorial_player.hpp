#pragma once

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora::Bubble {

// Plays the bubble lessons by simulated touches, as auto-play does: once the cannon holds a
// bubble and rests it touches the hand's point (inside the lesson's area), holds one frame
// and releases; for a swap it taps the swap button.
class BubbleTutorialPlayer : public Engine::Component {
  public:
    static constexpr double kSpacingSeconds = 0.5;

    // Adds the player to the running bubble scene (once).
    static void AttachToRunningGame();

    void Update() override;

  private:
    bool CanAct() const;

    Engine::InputInjector injector_;
    double nextAt_ = 0.0;
};

}  // namespace Velmora::Bubble
