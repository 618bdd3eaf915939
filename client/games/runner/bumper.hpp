#pragma once

#include "engine/core/component.hpp"

namespace Velmora::Runner {

class PlayerController;

// Launches the runner to `_jumpHeightToApply` when it runs into it.
class Bumper : public Engine::Component {
  public:
    float _jumpHeightToApply = 2.0f;
    void Launch(PlayerController& player);
};

}  // namespace Velmora::Runner
