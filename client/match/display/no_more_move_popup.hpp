#pragma once

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {
class Graphic;
class Typewriter;
}  // namespace Velmora::Engine

namespace Velmora {

// Tells the player the game has no move left: the clock stops at once and, three
// real seconds later, the match ends.
class NoMoreMovePopup : public Engine::Component {
  public:
    static constexpr const char* kTitle = "No more moves!";
    static constexpr double kEndDelaySeconds = 3.0;

    void SetReferences(Engine::Graphic* backgroundCG, Engine::Typewriter* title);
    void Show();
    bool IsShowing() const { return showing_; }

    void OnDestroy() override;

  private:
    Engine::Task<> EndAfterDelay();

    Engine::Graphic* _backgroundCG = nullptr;
    Engine::Typewriter* _title = nullptr;
    bool showing_ = false;
};

}  // namespace Velmora
