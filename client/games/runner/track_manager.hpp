#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {
class RunnerScoringSettingsSO;
}
namespace Velmora::Engine {
class Transform;
}

namespace Velmora::Runner {

class RunnerSettingsSO;
class TrackSegment;
struct PatternSettingsSO;

// Keeps `_segmentCount` segments ahead of the player, chained start to end, chosen
// from the pattern graph with the shared generator; owns the forward speed and its
// ramps; recycles passed segments (at most one per frame).
class TrackManager : public Engine::Component {
  public:
    static constexpr float SegmentRemovalDistance = 10.0f;
    static constexpr float kSegmentOverlap = 0.1f;

    TrackManager(const RunnerSettingsSO* settings, const RunnerScoringSettingsSO* scoring,
                 Engine::Transform* player)
        : _runnerSettings(settings), runnerScoring_(scoring), _player(player) {}

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void SpawnNewSegment();
    void CheckForPastSegments();
    Engine::Task<> ResetTrack();
    void SlowDown();
    void SoftSlowDown();
    void SlowDown(float startSpeed);
    void Stop();
    void ToggleMovement(bool state) { _isMoving = state; }

    float CurrentSpeed() const { return _currentSpeed; }
    const std::vector<float>& Lanes() const { return _lanes; }
    const std::vector<TrackSegment*>& Segments() const { return _segments; }
    int SpawnedSegments() const { return _spawnedSegments; }
    bool IsMoving() const { return _isMoving; }
    void SetPlayer(Engine::Transform* player) { _player = player; }

    // Optional first patterns; the tutorial one applies only while a tutorial runs.
    const PatternSettingsSO* _forceFirstPattern = nullptr;
    const PatternSettingsSO* _tutorialStart = nullptr;
    int _segmentCount = 10;
    // Tells whether a tutorial runs (the match session's flag by default).
    std::function<bool()> isInTutorial;
    // Told of each placed segment, in track order (presentation, tools).
    std::function<void(TrackSegment&)> onSegmentSpawned;

    static std::vector<float> LanePositions(int count, float spacing);

  private:
    void ResetTrackNow();
    const PatternSettingsSO* ChoosePattern();

    const RunnerSettingsSO* _runnerSettings;
    const RunnerScoringSettingsSO* runnerScoring_;
    Engine::Transform* _player;
    Engine::GameObject* _segmentContainer = nullptr;
    Engine::Vector3 _offScreenSpawnPos{-100, -100, -100};
    bool _isMoving = true;
    std::vector<float> _lanes;
    std::vector<TrackSegment*> _segments;
    std::vector<TrackSegment*> _pastSegments;
    const PatternSettingsSO* _previousPattern = nullptr;
    float _currentSpeed = 0.0f;
    int _spawnedSegments = 0;
};

}  // namespace Velmora::Runner
