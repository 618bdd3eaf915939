#pragma once

namespace Velmora::Engine {

// The source of frame time. Time is counted in ticks of 1/300 s so that a 60 fps
// frame (5 ticks) and a 0.02 s physics step (6 ticks) add up exactly.
class Clock {
  public:
    static constexpr int kTicksPerSecond = 300;
    // Measured frame lengths are rounded to this share of a tick (1/3 ms), so a frame's
    // length is a whole number a match record holds exactly and in few bytes.
    static constexpr int kSubticksPerTick = 10;

    virtual ~Clock() = default;
    // Moves to the next frame; returns the unscaled length of the frame in ticks.
    virtual double NextFrameTicks() = 0;
    // True when frame time is simulated rather than measured.
    virtual bool IsVirtual() const = 0;
};

}  // namespace Velmora::Engine
