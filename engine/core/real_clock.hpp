#pragma once

#include <chrono>

#include "engine/core/clock.hpp"

namespace Velmora::Engine {

// Measures frame time on the OS steady clock. A frame longer than a third of a
// second (a breakpoint, a stall) counts as a third of a second, so the game does
// not jump ahead.
class RealClock : public Clock {
  public:
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

    RealClock();
    double NextFrameTicks() override;
    bool IsVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
};

}  // namespace Velmora::Engine
