#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Runner {

struct PatternSettingsSO;

// One placed piece of track. Its path is the children of its "Entries" child, in order.
class TrackSegment : public Engine::Component {
  public:
    explicit TrackSegment(const PatternSettingsSO* pattern = nullptr) : pattern_(pattern) {}

    void Awake() override;
    void OnEnable() override;

    // t clamped to [0, 1]; linear between path points, rotation normalised.
    void GetPointAt(float t, Engine::Vector3& position, Engine::Quaternion& rotation) const;
    void GetPointAtInWorldUnit(float distance, Engine::Vector3& position,
                               Engine::Quaternion& rotation) const;
    float WorldLength() const { return _worldLength; }
    const PatternSettingsSO* Pattern() const { return pattern_; }
    void Dispose();

  private:
    void FindEntries();

    const PatternSettingsSO* pattern_;
    Engine::GameObject* _entriesContainer = nullptr;
    float _worldLength = 0.0f;
};

}  // namespace Velmora::Runner
