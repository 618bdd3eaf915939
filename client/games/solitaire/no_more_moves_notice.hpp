#pragma once

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {
class OpacityGroup;
class Text;
}  // namespace Velmora::Engine

namespace Velmora::Solitaire {

// The "No more moves!" popup of a blocked game: it stops the clock at once and ends the
// match 3 s later on real time, so a pause cannot hold the end back.
class NoMoreMovesNotice : public Engine::Component {
  public:
    static constexpr double kEndDelaySeconds = 3.0;

    void SetTargets(Engine::OpacityGroup* backgroundCG, Engine::Text* title) {
        _backgroundCG = backgroundCG;
        _title = title;
    }
    void Show();
    bool IsShowing() const { return showing_; }

  private:
    Engine::Task<> ShowRoutine();

    Engine::OpacityGroup* _backgroundCG = nullptr;
    Engine::Text* _title = nullptr;
    bool showing_ = false;
};

}  // namespace Velmora::Solitaire
