#pragma once

#include <cstdint>

namespace Velmora::Engine {

// Frame time as components read it. "Scaled" time is frame time times the global
// time scale and stops at scale 0; "unscaled" time ignores the scale. Inside
// FixedUpdate and physics hooks DeltaTime() is the fixed step.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since the engine started.
    static double GameTime();
    // Unscaled seconds since the engine started.
    static double UnscaledTime();
    static float TimeScale();
    // Negative values count as 0.
    static void SetTimeScale(float scale);
    // Frames begun so far; the first frame is frame 1.
    static std::uint64_t FrameCount();

    // The physics step, 0.02 s by default. It is counted in whole 1/300 s ticks,
    // so it is rounded to the nearest tick (at least one).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // True while FixedUpdate and the physics step hooks run.
    static bool InFixedStep();
    // Physics steps run so far (all frames).
    static std::uint64_t FixedStepCount();

    // Back to the state of a fresh engine (scale 1, step 0.02 s, nothing elapsed).
    static void Reset();

    // The clock's exact state in ticks (1/300 s) as the current frame began, before its
    // length was added: a re-played match starts from the recorded one, so its deadlines
    // and physics steps fall on the same frames.
    struct Ticks {
        double unscaled = 0.0;
        double scaled = 0.0;
        double accumulator = 0.0;
    };
    static Ticks FrameStartTicks();
    // Sets the state the next frame begins from.
    static void RestoreTicks(const Ticks& ticks);
    // The unscaled length of the current frame, in ticks, as the clock gave it.
    static double FrameTicks();

  private:
    friend class Engine;
    static void BeginFrame(double unscaledTicks);
    // Takes one fixed step out of the accumulator if one is due.
    static bool BeginFixedStep();
    static void EndFixedStep();
    // Forgets steps that are overdue (after too many in one frame).
    static void DiscardFixedBacklog();
};

}  // namespace Velmora::Engine
