/*
 * Measures the CPU time a thread spends per frame and turns the samples into quantiles and one
 * JSON line. A housekeeping hook takes the difference between two clock readings and passes it to
 * Add, which sorts it into a bin or the long list. Quantiles read the bins first and then the long
 * list, as if both were one sorted sequence.
 */
#include "engine/core/frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.hpp"

namespace Velmora::Engine {

namespace {

std::uint64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

double Milliseconds(std::uint64_t micros) {
    return static_cast<double>(micros) / 1000.0;
}

}  // namespace

void FrameStats::Add(std::uint64_t micros) {
    ++frames_;
    max_ = std::max(max_, micros);
    // fine_ has exactly this many bins, so the test also guards the index: 19999 lands in the last
    // bin, 20000 goes to long_.
    if (micros < static_cast<std::uint64_t>(kFineLimitMicros)) {
        ++fine_[micros];
    } else {
        long_.push_back(micros);
    }
}

std::uint64_t FrameStats::QuantileMicros(double q) const {
    if (frames_ == 0) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // The smallest value with at least q of the frames at or below it.
    std::uint64_t rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(frames_))));
    // With 5 frames and q = 0.5 the rank is ceil(2.5) = 3, the middle one.
    std::uint64_t seen = 0;
    for (std::size_t micros = 0; micros < fine_.size(); ++micros) {
        seen += fine_[micros];
        if (seen >= rank) return micros;
    }
    std::vector<std::uint64_t> sorted = long_;
    std::sort(sorted.begin(), sorted.end());
    // The bins held seen frames, all shorter than these. With 3 binned, 2 long and rank 5, the
    // index is 5 - 3 - 1 = 1, the longer of the two.
    return sorted[static_cast<std::size_t>(rank - seen - 1)];
}

std::string FrameStats::JsonLine(double peakRssMegabytes) const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%llu,\"frame_cpu_ms\":{\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f},"
                  "\"peak_rss_mb\":%.1f}",
                  static_cast<unsigned long long>(frames_), Milliseconds(QuantileMicros(0.5)),
                  Milliseconds(QuantileMicros(0.99)), Milliseconds(max_), peakRssMegabytes);
    return line;
}

void FrameStats::Install(Engine& engine) {
    lastCpuNanos_ = ThreadCpuNanos();
    // The hook keeps a pointer to this object and its id is not stored, so the object must stay in
    // place while the engine runs frames.
    engine.AddPhaseHook(FramePhase::Housekeeping, [this] {
        std::uint64_t now = ThreadCpuNanos();
        Add((now - lastCpuNanos_) / 1000u);
        lastCpuNanos_ = now;
    });
}

double FrameStats::PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace Velmora::Engine
