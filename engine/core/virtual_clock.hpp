#pragma once

#include "engine/core/clock.hpp"

namespace Velmora::Engine {

// Advances a fixed amount per frame, whatever the wall clock does, so headless
// runs are deterministic and as fast as the machine allows.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0);

    double NextFrameTicks() override { return frameTicks_; }
    bool IsVirtual() const override { return true; }
    double FrameSeconds() const { return frameTicks_ / kTicksPerSecond; }

  private:
    double frameTicks_;
};

}  // namespace Velmora::Engine
