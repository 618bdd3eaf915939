/*
 * Feeds frame times in microseconds to the statistics and checks the median, the 99th percentile
 * and the maximum, then the JSON line that reports them in milliseconds.
 */
#include "engine/core/frame_stats.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Velmora::Engine {
namespace {

struct QuantileCase {
    const char* name;
    std::vector<std::uint64_t> frames;
    std::uint64_t median, p99, max;
};

// Nearest rank over the fine bins and the long frames kept exactly.
TEST(FrameStats, MedianP99AndMaxByNearestRank) {
    std::vector<std::uint64_t> oneToHundred;
    for (std::uint64_t i = 1; i <= 100; ++i) oneToHundred.push_back(i);
    std::vector<std::uint64_t> withLongTail(98, 300);
    withLongTail.push_back(25000);
    withLongTail.push_back(1500000);
    // With n frames, quantile q takes rank ceil(q * n) in sorted order. After 98 frames of 300,
    // rank 99 of 100 is 25000; of the three unsorted long frames, rank 2 is 40000 and rank 3 is
    // 50000. No frames give zeros.
    const QuantileCase cases[] = {
        {"no frames", {}, 0, 0, 0},
        {"one frame", {7}, 7, 7, 7},
        {"1 to 100 us", oneToHundred, 50, 99, 100},
        {"two long frames past the fine bins", withLongTail, 300, 25000, 1500000},
        {"only long frames", {40000, 30000, 50000}, 40000, 50000, 50000},
    };
    for (const QuantileCase& c : cases) {
        FrameStats stats;
        for (std::uint64_t micros : c.frames) stats.Add(micros);
        EXPECT_EQ(stats.Frames(), c.frames.size()) << c.name;
        EXPECT_EQ(stats.QuantileMicros(0.5), c.median) << c.name;
        EXPECT_EQ(stats.QuantileMicros(0.99), c.p99) << c.name;
        EXPECT_EQ(stats.MaxMicros(), c.max) << c.name;
    }
}

TEST(FrameStats, TheLineGivesMillisecondsAndTheResidentPeak) {
    FrameStats stats;
    for (std::uint64_t micros : {1000u, 2500u, 40000u}) stats.Add(micros);
    // Rank 2 of 3 is 2500 us, printed as 2.500 ms; 27.26 is rounded to one decimal.
    EXPECT_EQ(stats.JsonLine(27.26),
              "{\"frames\":3,\"frame_cpu_ms\":{\"median\":2.500,\"p99\":40.000,\"max\":40.000},"
              "\"peak_rss_mb\":27.3}");
    EXPECT_GT(FrameStats::PeakRssMegabytes(), 1.0);
}

}  // namespace
}  // namespace Velmora::Engine
