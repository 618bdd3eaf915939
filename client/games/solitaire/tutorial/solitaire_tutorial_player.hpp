#pragma once

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora::Solitaire {

class SolitaireBot;

// Plays the solitaire lessons by simulated touches, as auto-play does: once the deal is ready
// it drags the lesson's usable card (the deepest of a run) to its destination, taps the stock
// for a draw, or presses the hint button. It aims where the scene's bot aims.
class SolitaireTutorialPlayer : public Engine::Component {
  public:
    static constexpr double kSpacingSeconds = 0.5;

    // Adds the player to the running solitaire scene (once).
    static void AttachToRunningGame();

    void Update() override;

  private:
    bool MoveUsableCard(const SolitaireBot& aim);

    Engine::InputInjector injector_;
    double nextAt_ = 0.0;
};

}  // namespace Velmora::Solitaire
