#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Engine {

class Engine;

// The CPU time of every frame and the process's peak resident size, summed up at exit:
// median, 99th percentile and maximum. Frames up to kFineLimitMicros are counted in 1 us
// bins, longer ones kept exactly, so a run of millions of frames costs a fixed 80 KB.
class FrameStats {
  public:
    static constexpr int kFineLimitMicros = 20000;

    void Add(std::uint64_t micros);
    std::uint64_t Frames() const { return frames_; }
    // The q-quantile (0 to 1) by nearest rank, in microseconds; 0 without frames.
    std::uint64_t QuantileMicros(double q) const;
    std::uint64_t MaxMicros() const { return max_; }

    // {"frames":…,"frame_cpu_ms":{"median":…,"p99":…,"max":…},"peak_rss_mb":…}
    std::string JsonLine(double peakRssMegabytes) const;

    // Samples the thread's CPU clock at the end of each frame of engine (its last
    // housekeeping hook: add it after the others).
    void Install(Engine& engine);
    // The process's peak resident set size so far, in megabytes.
    static double PeakRssMegabytes();

  private:
    std::vector<std::uint32_t> fine_ = std::vector<std::uint32_t>(kFineLimitMicros, 0);
    std::vector<std::uint64_t> long_;
    std::uint64_t frames_ = 0;
    std::uint64_t max_ = 0;
    std::uint64_t lastCpuNanos_ = 0;
};

}  // namespace Velmora::Engine
