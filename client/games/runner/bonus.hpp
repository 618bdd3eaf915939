#pragma once

#include "engine/core/component.hpp"

namespace Velmora::Runner {

// A pick-up on the track. It works once per enabling; touching it again does nothing.
class Bonus : public Engine::Component {
  public:
    void OnEnable() override { _isActivated = false; }
    // Uses the bonus unless it was used already; either way the pick-up leaves the track.
    void Activate();
    bool IsActivated() const { return _isActivated; }

  protected:
    virtual void Use() = 0;
    bool _isActivated = false;
};

}  // namespace Velmora::Runner
