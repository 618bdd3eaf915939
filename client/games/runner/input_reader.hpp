#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Runner {

class PlayerController;

// Turns swipes into the runner's moves: the dominant axis of a release at least
// `_minimumSwipeDistance` pixels from its press decides (screen y grows downwards, so
// a swipe up jumps). Input opens at OnPlayerMoveable and closes at the end.
class InputReader : public Engine::Component {
  public:
    explicit InputReader(PlayerController* player) : _tempPlayer(player) {}

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void ActivateInputs();
    void DesactivateInputs();
    bool InputsActive() const;
    void OnToggleInputs(bool state);
    void OnEndGame() { DesactivateInputs(); }

    float _minimumSwipeDistance = 3.0f;

  private:
    PlayerController* _tempPlayer;
    Engine::Vector2 _startClick{0.0f, 0.0f};
};

}  // namespace Velmora::Runner
