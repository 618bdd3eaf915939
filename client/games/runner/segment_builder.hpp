#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora {
class RunnerScoringSettingsSO;
}
namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Runner {

struct PatternSettingsSO;
struct TrackItem;
class TrackSegment;

// Builds the objects of a pattern's segment: the "Entries" path along local z, the
// ground pieces (layer 6), then the items in content order (obstacles on 8 and 22,
// bumpers on 23, some sweeping across lanes; bonuses on 10), the coin trails, the safe points
// (layer 21) and the tunnels. Every object carries its kind as its tag ("Barrier", "Coin",
// "Ground", …). A segment is `lanes × spacing + 1.5` wide; lanes are centred on local x = 0.
class SegmentBuilder {
  public:
    SegmentBuilder(std::vector<float> lanes, const RunnerScoringSettingsSO* scoring)
        : lanes_(std::move(lanes)), scoring_(scoring) {}

    TrackSegment& Build(const PatternSettingsSO& pattern, Engine::GameObject* parent,
                        Engine::Vector3 position) const;

    // Sizes and heights of the item kinds (full size, centre height).
    static Engine::Vector3 ItemSize(int kindIndex);
    static float ItemCentreY(int kindIndex);

  private:
    float LaneX(int lane) const;
    // A bumper given a second lane sweeps across to it and back along a spline.
    void AddSweep(Engine::GameObject& bumper, const TrackItem& item, float y) const;

    std::vector<float> lanes_;
    const RunnerScoringSettingsSO* scoring_;
};

}  // namespace Velmora::Runner
