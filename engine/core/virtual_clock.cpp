#include "engine/core/virtual_clock.hpp"

#include <cmath>

namespace Velmora::Engine {

namespace {

// 1/60 s * 300 is 4.999999... in binary; snap such values to the whole tick they mean.
double SnapToWholeTicks(double ticks) {
    double nearest = std::round(ticks);
    return std::abs(ticks - nearest) < 1e-9 ? nearest : ticks;
}

}  // namespace

VirtualClock::VirtualClock(double frameSeconds)
    : frameTicks_(SnapToWholeTicks(frameSeconds > 0 ? frameSeconds * kTicksPerSecond : 5.0)) {}

}  // namespace Velmora::Engine
