#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/tutorials/engine/game_tutorial.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora {

class TutorialHand;

// A game's tutorial, played before a new player's first match of the game: the engine's step
// machine plus the pointing hand. Each game registers the step functions that drive its own
// playfield, and extends RestoreGame with what its steps switched off; the reset that ends the
// tutorial always stops the hand first, so nothing of it is left over the scored match.
class InGameTutorial : public GameTutorial {
  public:
    InGameTutorial();

    void SetHand(TutorialHand* hand);
    TutorialHand* Hand() const { return hand_.Get(); }

    void ResetGame() final;

    // A step function's "x,y" argument; absent when it is not two numbers.
    static std::optional<Engine::Vector2> ParsePoint(const std::string& text);
    // The numbers of a step function's arguments (a bad one reads 0).
    static std::vector<int> ParseInts(const std::vector<std::string>& args);

  protected:
    // What the game gives back when the tutorial ends or is skipped, before the engine's reset.
    virtual void RestoreGame() {}

  private:
    Engine::ObjectRef<TutorialHand> hand_;
};

}  // namespace Velmora
