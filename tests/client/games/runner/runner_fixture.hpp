/*
 * Sets up a small running game for the runner tests: an engine on a virtual clock, a track, a
 * player and lists of what the game reports. A test makes its settings, passes them to MakeTrack()
 * and then MakePlayer(), may call StartRunning(), and moves time on with Frames() or Seconds().
 * Score, timer, slow-down and bumper events from the bus land in the public members, where the
 * test reads them. The destructor takes it all down again, since the bus, the tweens and the time
 * scale are shared by the whole process.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/multiplier_manager.hpp"
#include "client/games/runner/player_collider.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_settings_so.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/character_mover.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/tween_manager.hpp"

namespace Velmora::Runner::Testing {

// An engine on the virtual clock (1/60 s frames), the bus events a runner raises,
// and a track with the runner on it.
class RunnerFixture {
  public:
    RunnerFixture() {
        Engine::Log::SetStderrEnabled(false);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        // Tweens advance in their own phase of each frame, with both the scaled and the unscaled
        // frame time passed on. Without this hook the engine built here would not update the main
        // tween manager.
        engine->AddPhaseHook(Engine::FramePhase::Tweens, [] {
            Engine::TweenManager::Main().Update(Engine::Time::DeltaTime(),
                                                Engine::Time::UnscaledDeltaTime());
        });
        // The bus is handed this object's address, so each Subscribe here needs its matching
        // Unsubscribe in the destructor. A new event has to be added in both places.
        EventManager::Get<GameEvent::OnAddTimer>().Subscribe(this, &RunnerFixture::AddTimer);
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(this, &RunnerFixture::AddScore);
        EventManager::Get<GameEvent::OnSlowDown>().Subscribe(this, &RunnerFixture::SlowedDown);
        EventManager::Get<GameEvent::OnBumper>().Subscribe(this, &RunnerFixture::Bumped);
    }
    ~RunnerFixture() {
        EventManager::Get<GameEvent::OnAddTimer>().Unsubscribe(this, &RunnerFixture::AddTimer);
        EventManager::Get<GameEvent::OnAddScore>().Unsubscribe(this, &RunnerFixture::AddScore);
        EventManager::Get<GameEvent::OnSlowDown>().Unsubscribe(this, &RunnerFixture::SlowedDown);
        EventManager::Get<GameEvent::OnBumper>().Unsubscribe(this, &RunnerFixture::Bumped);
        // Tweens go first, so none is left to act on an object that is being destroyed. Destroy is
        // then completed by FlushDestroys while the engine still exists, and the time scale is
        // reset last so that a slowed test does not slow the next one.
        Engine::TweenManager::Main().KillAll();
        for (Engine::GameObject* o : roots) Engine::World::Destroy(*o);
        Engine::World::FlushDestroys();
        engine.reset();
        Engine::Time::SetTimeScale(1.0f);
    }

    void AddTimer(float seconds) { timers.push_back(seconds); }
    void AddScore(const std::string& key, int points) {
        // Zero points are left out, so scores lists only real changes.
        if (points != 0) scores.emplace_back(key, points);
    }
    void SlowedDown() { ++slowDowns; }
    void Bumped(bool state) { bumps.push_back(state); }

    // A graph of one pattern that follows itself.
    static RunnerSettingsSO OnePattern(PatternSettingsSO pattern) {
        RunnerSettingsSO s;
        s._energyLostOnHit = -20.0f;
        // p refers to the pattern stored in s, not to the argument that was moved from. The two
        // lists below point at it, so it has to keep its address when s is returned.
        PatternSettingsSO& p = s.AddPattern(std::move(pattern));
        p._availableNextPatterns = {&p};
        s._availableStartingPatterns = {&p};
        return s;
    }

    TrackManager& MakeTrack(const RunnerSettingsSO& s, Engine::Vector3 at = {}) {
        Engine::GameObject& root = Engine::GameObject::Create("[TrackManager]");
        root.GetTransform().SetPosition(at);
        roots.push_back(&root);
        // The track is given the addresses of s and scoring, so the caller's settings should live
        // at least as long as the track.
        auto& track = root.AddComponent<TrackManager>(&s, &scoring, nullptr);
        track.isInTutorial = [] { return false; };
        return track;
    }

    // The runner standing in the middle lane at z, moving at full speed.
    PlayerController& MakePlayer(TrackManager& track, const RunnerSettingsSO& s, float z = 1.0f) {
        Engine::GameObject& o = Engine::GameObject::Create("Player");
        roots.push_back(&o);
        o.SetLayer(RunnerLayers::Player);
        o.GetTransform().SetPosition({0, 0.02f, z});
        auto& mover = o.AddComponent<Engine::CharacterMover>();
        // The mover is stopped by the ground layer only; contact with other things is left to the
        // trigger box below.
        mover.SetCollisionMask(RunnerLayers::Mask(RunnerLayers::Ground));
        auto& box = o.AddComponent<Engine::BoxCollider3D>();
        // With its centre at y = 1 and a height of 2, the box reaches from the object's origin to
        // 2 above it, so the origin is at the runner's feet.
        box.SetSize({1, 2, 1});
        box.SetCenter({0, 1, 0});
        box.SetTrigger(true);
        box.SetKinematic(true);
        // The controller comes before the collider, which takes its address, and the track learns
        // of the player once the components are in place.
        auto& player = o.AddComponent<PlayerController>(&track, &s, &scoring);
        o.AddComponent<PlayerCollider>(&player, &box, &scoring);
        track.SetPlayer(&o.GetTransform());
        return player;
    }

    // Skips the start: full speed and moving, as 3.5 s after the start plus the ramp.
    void StartRunning(TrackManager& track, PlayerController& player) {
        track.SlowDown(15.0f);
        player.ToggleMovement(true);
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.33 s is 19.8 frames and
    // runs 20, not 19.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Fixed points keep the expected scores independent of the game's real settings. The
    // components get this member's address, and it outlives them because the destructor body
    // destroys the objects before any member goes.
    RunnerScoringSettingsSO scoring = [] {
        RunnerScoringSettingsSO t;
        t._coin = {RunnerScoringCategories::Coin, 10};
        t._hit = {RunnerScoringCategories::Collisions, -50};
        t._bumper = {RunnerScoringCategories::Bumper, 30};
        t._multiplierDuration = {5.0f, 10.0f};
        t._availableMultipliers = {2, 3};
        return t;
    }();
    std::unique_ptr<Engine::Engine> engine;
    // The destructor destroys just the objects listed here, so a root that a test creates itself
    // has to be added to be removed with the rest.
    std::vector<Engine::GameObject*> roots;
    std::vector<float> timers;
    std::vector<std::pair<std::string, int>> scores;
    std::vector<bool> bumps;
    int slowDowns = 0;
};

}  // namespace Velmora::Runner::Testing
