#pragma once

#include <string>
#include <vector>

namespace Velmora::Runner {

// What a segment carries, each at a lane and a distance along the segment.
enum class TrackItemKind { Barrier, Wall, Overhead, Small, Bumper, Energy, Multiplier };

struct TrackItem {
    TrackItemKind kind = TrackItemKind::Barrier;
    int lane = 0;
    float z = 0.0f;
    // A bumper with a second lane sweeps between the two, back and forth, at moveSpeed.
    int toLane = -1;
    float moveSpeed = 2.0f;
};

// A trail of coins along a lane between two distances; `height` lifts its middle (an arc).
struct CoinTrailLayout {
    int lane = 0;
    float from = 0.0f;
    float to = 0.0f;
    int count = 7;
    float height = 0.0f;
};

struct Span {
    float from = 0.0f;
    float to = 0.0f;
};

// One node of the pattern graph: the segment it places and the patterns allowed after it.
struct PatternSettingsSO {
    std::string name;
    float length = 40.0f;
    std::vector<Span> ground;
    std::vector<Span> tunnels;
    std::vector<TrackItem> items;
    std::vector<CoinTrailLayout> coins;
    // Safe points are laid on the ground of every lane this far apart.
    float safePointSpacing = 4.0f;
    std::vector<const PatternSettingsSO*> _availableNextPatterns;
};

}  // namespace Velmora::Runner
