#pragma once

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
}

// The emblem's endless turn: a full counter-clockwise turn over 2 s with an out-back ease,
// repeated for ever, starting after 0.8 s (real time).
Engine::TweenHandle CreateEmblemSpin(Engine::GameObject& emblem, const void* target);

// Blocks the menu during backend calls. Follows the last OnToggleWaitingScreen it received:
// there is no counter, so a false hides it even while another caller still waits.
class WaitingScreen : public Engine::Component {
  public:
    void SetParts(Engine::GameObject* overlay, Engine::GameObject* emblem) {
        _waitingScreen = overlay;
        _crown = emblem;
    }
    bool IsShown() const;

    void OnToggleWaitingScreen(bool state);

    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::GameObject* _waitingScreen = nullptr;
    Engine::GameObject* _crown = nullptr;
    Engine::TweenHandle _crownSequence;
};

// The same emblem animation without the overlay, running while enabled.
class WaitingAnimation : public Engine::Component {
  public:
    void SetEmblem(Engine::GameObject* emblem) { _crown = emblem; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Engine::GameObject* _crown = nullptr;
    Engine::TweenHandle _crownSequence;
};

}  // namespace Velmora
