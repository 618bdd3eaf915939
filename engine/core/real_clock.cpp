#include "engine/core/real_clock.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Engine {

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrameTicks() {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (first_) {
        // The first frame has no predecessor: count it as one 60 fps frame.
        first_ = false;
        seconds = 1.0 / 60.0;
    }
    const double ticks = std::clamp(seconds, 0.0, kMaxFrameSeconds) * kTicksPerSecond;
    return std::round(ticks * kSubticksPerTick) / kSubticksPerTick;
}

}  // namespace Velmora::Engine
