#pragma once

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora::Runner {

// Plays the runner lessons by simulated swipes, as auto-play does: when a lesson waits for a
// swipe it makes the first move the lesson allows, once the reader is open.
class RunnerTutorialPlayer : public Engine::Component {
  public:
    static constexpr float kSwipePixels = 200.0f;
    static constexpr int kSwipeFrames = 4;
    static constexpr double kSpacingSeconds = 0.5;

    // Adds the player to the running runner scene (once).
    static void AttachToRunningGame();

    void Update() override;

  private:
    Engine::InputInjector injector_;
    double nextAt_ = 0.0;
};

}  // namespace Velmora::Runner
