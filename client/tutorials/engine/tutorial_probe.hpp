#pragma once

#include <vector>

namespace Velmora {

class GameTutorial;
namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

// What a driver outside the product (auto-play) reads of the running tutorial, to press what a
// player would. It only reads: it never calls into a tutorial or a game.
class TutorialProbe {
  public:
    // The running tutorial on an active object, or null.
    static const GameTutorial* Running();
    // The step waits for a tap (no rule card, no rule timer): the receiver to tap, or null.
    static Engine::GameObject* TapTarget(const GameTutorial& tutorial);
    // The step waits for a button of the tutorial's: the buttons that report now.
    static std::vector<Engine::Button*> Triggers(const GameTutorial& tutorial);
};

}  // namespace Velmora
