#pragma once

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora::Match3 {

// Plays the match-3 lessons by simulated touches, as auto-play does: it reads the running
// lesson's accepted cells and swipes or taps them once the board waits for a gesture.
class Match3TutorialPlayer : public Engine::Component {
  public:
    static constexpr int kSwipeFrames = 3;
    static constexpr int kFramesBetweenGestures = 20;

    // Adds the player to the running match-3 scene (once).
    static void AttachToRunningGame();

    void Update() override;

  private:
    Engine::InputInjector injector_;
    int wait_ = 0;
};

}  // namespace Velmora::Match3
