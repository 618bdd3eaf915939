#pragma once

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Solitaire {

// A slow decorative turn: from its start, the screen object makes a full turn about the
// view axis every kTurnSeconds, linearly, for ever.
class SolitaireTween : public Engine::Component {
  public:
    static constexpr float kTurnSeconds = 24.0f;

    void SetSolitaireScreen(Engine::GameObject* screen) { _solitaireScreen = screen; }

    void Start() override;
    void OnDestroy() override;

  private:
    Engine::GameObject* _solitaireScreen = nullptr;
    Engine::TweenHandle turn_;
};

}  // namespace Velmora::Solitaire
