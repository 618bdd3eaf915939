/*
 * Builds an endless track by chaining segments and drives its speed. Awake spawns the first
 * segments; Update then tops the chain up and retires a segment the player has left behind. The
 * speed is one shared value written by tweens that target this component, so a single KillTarget
 * ends all its ramps. Patterns come from the shared generator in spawn order, so an extra or
 * missing draw changes the picks that follow.
 */
#include "client/games/runner/track_manager.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/runner_settings_so.hpp"
#include "client/games/runner/segment_builder.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Runner {

using Engine::Quaternion;
using Engine::Vector3;

// Centres the lanes on 0: three lanes 2.23 apart give -2.23, 0 and 2.23; four give -3.345, -1.115,
// 1.115 and 3.345. A count of 0 gives an empty list.
std::vector<float> TrackManager::LanePositions(int count, float spacing) {
    std::vector<float> lanes;
    for (int i = 0; i < count; ++i)
        lanes.push_back((static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * spacing);
    return lanes;
}

void TrackManager::Awake() {
    // The cast selects the overload without a start speed, as SlowDown also has a float form.
    SubscribeWhileEnabled<GameEvent::OnSlowDown>(
        this, static_cast<void (TrackManager::*)()>(&TrackManager::SlowDown));
    SubscribeWhileEnabled<GameEvent::OnSoftSlowDown>(this, &TrackManager::SoftSlowDown);
    SubscribeWhileEnabled<GameEvent::OnToggleMovement>(this, &TrackManager::ToggleMovement);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &TrackManager::ResetTrackNow);
    _segmentContainer = &Engine::GameObject::Create("Segments", &GetGameObject());
    // Lanes and container must exist before the spawn loop, which passes both to the builder.
    _lanes = LanePositions(_runnerSettings->_numberOfLanes, _runnerSettings->_distanceBetweenLanes);
    _currentSpeed = 0.0f;
    for (int i = 0; i < _segmentCount; ++i) SpawnNewSegment();
}

void TrackManager::OnDisable() {
    // The ramps' setters capture this, so they are ended here instead of writing on after the
    // component is disabled.
    Engine::Tweens::KillTarget(this);
}

// Follows the graph once a previous pattern is known. Only the first segment of a chain looks at
// the tutorial start, then the forced start, then a random starting pattern; the first two use up
// no random draw.
const PatternSettingsSO* TrackManager::ChoosePattern() {
    if (_previousPattern) {
        const auto& next = _previousPattern->_availableNextPatterns;
        // The list size is the upper bound and there is no fallback, so a pattern needs at least
        // one next pattern.
        return next[static_cast<std::size_t>(
            Engine::SharedRandom::RangeInt(0, static_cast<std::int32_t>(next.size())))];
    }
    bool tutorial = isInTutorial ? isInTutorial() : MatchSession::Current().IsInTutorial();
    if (tutorial && _tutorialStart) return _tutorialStart;
    if (_forceFirstPattern) return _forceFirstPattern;
    const auto& starting = _runnerSettings->_availableStartingPatterns;
    return starting[static_cast<std::size_t>(
        Engine::SharedRandom::RangeInt(0, static_cast<std::int32_t>(starting.size())))];
}

void TrackManager::SpawnNewSegment() {
    const PatternSettingsSO* pattern = ChoosePattern();
    _previousPattern = pattern;

    Vector3 anchor;
    Quaternion heading;
    if (_segments.empty()) {
        anchor = GetTransform().Position();
        heading = GetTransform().Rotation();
    } else {
        // The newest segment's end is the joint, so _segments must stay in track order.
        _segments.back()->GetPointAt(1.0f, anchor, heading);
    }
    // Created off screen; its multiplier bonuses draw their values as they are enabled.
    SegmentBuilder builder(_lanes, runnerScoring_);
    TrackSegment& segment = builder.Build(*pattern, _segmentContainer, _offScreenSpawnPos);
    Engine::Transform& t = segment.GetTransform();
    // Rotate before measuring the path start: turning the segment can move that point, and the
    // shift below would then miss the joint.
    t.SetRotation(heading);
    Vector3 start;
    Quaternion ignored;
    segment.GetPointAt(0.0f, start, ignored);
    // Moves the segment by the gap between its path start and the joint. With the joint at z 50
    // and the start at z -100, the shift is 149.9, so the start lands at 49.9 and overlaps by 0.1.
    t.SetPosition(t.Position() + (anchor + Vector3{0, 0, -kSegmentOverlap} - start));

    _segments.push_back(&segment);
    ++_spawnedSegments;
    // Called last, so the listener gets a segment already in place and already in Segments().
    if (onSegmentSpawned) onSegmentSpawned(segment);
}

void TrackManager::CheckForPastSegments() {
    if (_segments.empty() || !_player) return;
    Vector3 end;
    Quaternion rotation;
    _segments.front()->GetPointAt(1.0f, end, rotation);
    // Measured from the segment's end: one ending at z 40 is retired once the player is beyond z
    // 50. Only the front segment is tested, hence one removal per call.
    if (_player->Position().z > end.z + SegmentRemovalDistance) {
        _pastSegments.push_back(_segments.front());
        _segments.erase(_segments.begin());
        --_spawnedSegments;
    }
}

void TrackManager::Update() {
    while (_spawnedSegments < _segmentCount) SpawnNewSegment();
    // Runs after the refill, so a segment retired now is replaced in the next Update.
    if (_isMoving) CheckForPastSegments();
    for (TrackSegment* past : _pastSegments) past->Dispose();
    _pastSegments.clear();
}

void TrackManager::SlowDown() {
    // With the default settings the speed jumps to -5, then climbs to 15 over 2 seconds.
    SlowDown(_runnerSettings->_slowDownStartSpeed);
}
void TrackManager::SoftSlowDown() {
    SlowDown(0.0f);
}

void TrackManager::SlowDown(float startSpeed) {
    // An earlier ramp keeps running; the later one writes last in each frame.
    _currentSpeed = startSpeed;
    // The ramp starts from startSpeed even when an earlier ramp writes first this frame.
    Engine::Tweens::To([startSpeed] { return startSpeed; }, [this](float v) { _currentSpeed = v; },
                       _runnerSettings->_speed, _runnerSettings->_slowDownDuration)
        .SetEase(Engine::Ease::OutQuart)
        .SetTarget(this);
}

void TrackManager::Stop() {
    // Captured once, so the ramp to 0 starts from the speed at the time of the call.
    const float from = _currentSpeed;
    Engine::Tweens::To([from] { return from; }, [this](float v) { _currentSpeed = v; }, 0.0f,
                       _runnerSettings->_slowDownDuration)
        .SetEase(Engine::Ease::OutQuart)
        .SetTarget(this);
}

void TrackManager::ResetTrackNow() {
    StartCoroutine(ResetTrack());
}

Engine::Task<> TrackManager::ResetTrack() {
    _isMoving = false;
    // Ramps end before the speed is zeroed; a live one would write its own value over the 0.
    Engine::Tweens::KillTarget(this);
    _currentSpeed = 0.0f;
    for (Engine::GameObject* child : _segmentContainer->Children()) Engine::World::Destroy(*child);
    _spawnedSegments = 0;
    // These pointers refer to the segments just destroyed, and SpawnNewSegment would chain onto
    // the last of them. With the list empty it starts again from this object's own position.
    _segments.clear();
    _pastSegments.clear();
    // Without a previous pattern, ChoosePattern goes back to the starting choices.
    _previousPattern = nullptr;
    // After a tutorial the track is drawn again: from the match seed, as every player's is.
    if (const JoinMatch* match = MatchSession::Current().MatchData(); match && match->match)
        Engine::SharedRandom::Seed(match->match->match_seed);
    // Must follow the seeding, as these spawns draw from the generator.
    for (int i = 0; i < _segmentCount; ++i) SpawnNewSegment();
    co_await Engine::NextFrame();
    // Movement resumes a frame later, but the speed is still 0 until a ramp raises it.
    _isMoving = true;
}

}  // namespace Velmora::Runner
