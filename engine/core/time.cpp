/*
 * Keeps frame time in one shared state of tick counts and turns ticks into seconds only when a
 * value is read. BeginFrame adds the frame's length to the running totals and its scaled length to
 * the accumulator. Fixed steps are then paid out of the accumulator, each a BeginFixedStep that
 * returns true followed by EndFixedStep, until less than one step is left or the backlog is
 * discarded.
 */
#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"

namespace Velmora::Engine {

namespace {

constexpr double kTicksPerSecond = Clock::kTicksPerSecond;

// Ticks are kept as doubles: whole numbers stay exact, so 60 fps frames and
// 0.02 s steps never drift; fractional time scales simply carry fractions.
struct TimeState {
    double timeScale = 1.0;
    double unscaledFrameTicks = 0.0;
    double scaledFrameTicks = 0.0;
    double unscaledTicks = 0.0;
    double scaledTicks = 0.0;
    double fixedStepTicks = 6.0;
    double accumulatorTicks = 0.0;
    Time::Ticks frameStart;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::DeltaTime() {
    const auto& s = State();
    double ticks = s.inFixedStep ? s.fixedStepTicks : s.scaledFrameTicks;
    return static_cast<float>(ticks / kTicksPerSecond);
}

float Time::UnscaledDeltaTime() {
    return static_cast<float>(State().unscaledFrameTicks / kTicksPerSecond);
}

double Time::GameTime() {
    return State().scaledTicks / kTicksPerSecond;
}

double Time::UnscaledTime() {
    return State().unscaledTicks / kTicksPerSecond;
}

float Time::TimeScale() {
    return static_cast<float>(State().timeScale);
}

void Time::SetTimeScale(float scale) {
    // A NaN or infinite scale falls back to 1, since it would spoil the running totals for good.
    State().timeScale = std::isfinite(scale) ? std::max(0.0, static_cast<double>(scale)) : 1.0;
}

std::uint64_t Time::FrameCount() {
    return State().frameCount;
}

float Time::FixedDeltaTime() {
    return static_cast<float>(State().fixedStepTicks / kTicksPerSecond);
}

void Time::SetFixedDeltaTime(float seconds) {
    // 0.02 s becomes 6 ticks; 0.001 s is 0.3 ticks, rounds to 0 and is raised to 1 below, because
    // a step of 0 would never drain the accumulator.
    double ticks = std::isfinite(seconds) ? std::round(seconds * kTicksPerSecond) : 6.0;
    State().fixedStepTicks = std::max(1.0, ticks);
}

bool Time::InFixedStep() {
    return State().inFixedStep;
}

std::uint64_t Time::FixedStepCount() {
    return State().fixedStepCount;
}

void Time::Reset() {
    State() = TimeState{};
}

Time::Ticks Time::FrameStartTicks() {
    return State().frameStart;
}

double Time::FrameTicks() {
    return State().unscaledFrameTicks;
}

void Time::RestoreTicks(const Ticks& ticks) {
    auto& s = State();
    s.unscaledTicks = ticks.unscaled;
    s.scaledTicks = ticks.scaled;
    s.accumulatorTicks = ticks.accumulator;
}

void Time::BeginFrame(double unscaledTicks) {
    auto& s = State();
    // Saved before the totals grow, so a restore followed by the same frame at the same scale
    // gives the same totals.
    s.frameStart = {s.unscaledTicks, s.scaledTicks, s.accumulatorTicks};
    s.unscaledFrameTicks = std::max(0.0, unscaledTicks);
    s.scaledFrameTicks = s.unscaledFrameTicks * s.timeScale;
    s.unscaledTicks += s.unscaledFrameTicks;
    s.scaledTicks += s.scaledFrameTicks;
    s.accumulatorTicks += s.scaledFrameTicks;
    ++s.frameCount;
}

bool Time::BeginFixedStep() {
    auto& s = State();
    // With 5-tick frames and a 6-tick step the accumulator reads 5 (no step), then 10 (one step, 4
    // left), then 9 (one step, 3 left).
    if (s.accumulatorTicks < s.fixedStepTicks) return false;
    s.accumulatorTicks -= s.fixedStepTicks;
    s.inFixedStep = true;
    ++s.fixedStepCount;
    return true;
}

void Time::EndFixedStep() {
    State().inFixedStep = false;
}

void Time::DiscardFixedBacklog() {
    auto& s = State();
    // Keeps the part of a step already gathered: 20 ticks with a 6-tick step leave 2.
    s.accumulatorTicks = std::fmod(s.accumulatorTicks, s.fixedStepTicks);
}

}  // namespace Velmora::Engine
