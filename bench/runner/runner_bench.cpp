// Runner frame costs on the shipped track with the bot playing: a steady frame with the
// full run of segments alive, the frames that recycle a passed segment and build the
// next one, and drawing a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "client/core/events/event_manager.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_auto_player.hpp"
#include "client/games/runner/runner_scene.hpp"
#include "client/games/runner/runner_view.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora;
using namespace Velmora::Runner;

// Every frame of a run longer than this without a recycle means the runner has stopped.
constexpr int kFramesWithoutRecycle = 60 * 60;

// The runner scene on a headless engine with a fixed 60 Hz clock, past the count-in and
// running, with the bot swiping.
class RunningGame {
  public:
    RunningGame() {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(&renderer_);
        engine_ = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine_);
        engine_->AddPhaseHook(Engine::FramePhase::Tweens, [] {
            Engine::TweenManager::Main().Update(Engine::Time::DeltaTime(),
                                                Engine::Time::UnscaledDeltaTime());
        });
        MatchSession::Install(std::make_shared<LocalMatchSession>());
        MatchInputGate::SetBlockedByPopup(false);
        Engine::SharedRandom::Seed(2024);
        Engine::World::BeginBuild();
        scene_ = BuildRunnerScene();
        Engine::World::EndBuild({scene_.root});
        engine_->RunFrame();
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
        for (int i = 0; i < 4 * 60; ++i) engine_->RunFrame();  // the count-in
        RunnerAutoPlayer::AttachToRunningGame();
    }
    ~RunningGame() {
        Engine::TweenManager::Main().KillAll();
        engine_->Shutdown();
        engine_.reset();
        MatchSession::Install(nullptr);
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool Loaded() const { return scene_.track && scene_.player && scene_.player->IsMoving(); }
    const TrackManager& Track() const { return *scene_.track; }
    float Distance() const { return scene_.player->GetTransform().Position().z; }

    // Draws the world through the view camera on screen; returns the wall time in seconds.
    double TimedDraw(Engine::Renderer& screen) {
        scene_.view->ViewCamera().SetScreenSize({540, 960});
        const auto start = std::chrono::steady_clock::now();
        screen.BeginFrame(Engine::Color{0.07f, 0.08f, 0.14f, 1.0f});
        Engine::WorldRenderer::Draw(screen, scene_.view->ViewCamera());
        screen.EndFrame();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(end - start).count();
    }

    // Runs one frame; returns its wall time in seconds.
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        engine_->RunFrame();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(end - start).count();
    }

  private:
    Engine::NullRenderer renderer_;
    std::unique_ptr<Engine::Engine> engine_;
    RunnerScene scene_;
};

// The first and last segment alive: a change of either marks a recycle or a spawn.
struct TrackEnds {
    const TrackSegment* first = nullptr;
    const TrackSegment* last = nullptr;
    std::size_t alive = 0;
    explicit TrackEnds(const TrackManager& track)
        : first(track.Segments().empty() ? nullptr : track.Segments().front()),
          last(track.Segments().empty() ? nullptr : track.Segments().back()),
          alive(track.Segments().size()) {}
    bool operator==(const TrackEnds&) const = default;
};

// One frame of the running game (track, runner and its ground and obstacle queries,
// camera, bot, tweens, UI) with all segments alive and none recycled or spawned in it.
void BM_RunningFrameFullTrack(benchmark::State& state) {
    RunningGame game;
    if (!game.Loaded()) {
        state.SkipWithError("the runner scene did not start");
        return;
    }
    const std::size_t full = static_cast<std::size_t>(game.Track()._segmentCount);
    const float startDistance = game.Distance();
    for (auto _ : state) {
        double seconds = 0;
        for (int tries = 0;; ++tries) {
            const TrackEnds before(game.Track());
            seconds = game.TimedFrame();
            if (before.alive == full && TrackEnds(game.Track()) == before) break;
            if (tries > kFramesWithoutRecycle) {
                state.SkipWithError("no steady frame");
                return;
            }
        }
        state.SetIterationTime(seconds);
    }
    state.counters["segments"] = static_cast<double>(game.Track().Segments().size());
    state.counters["metres_run"] = game.Distance() - startDistance;
}
BENCHMARK(BM_RunningFrameFullTrack)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The worst of the two frames that replace a passed segment: the one that drops and
// destroys it and the one that builds and places the next. Counters split them.
void BM_SegmentRecycleAndSpawnFrame(benchmark::State& state) {
    RunningGame game;
    if (!game.Loaded()) {
        state.SkipWithError("the runner scene did not start");
        return;
    }
    double recycleTotal = 0, spawnTotal = 0, worst = 0;
    int replaced = 0;
    for (auto _ : state) {
        double recycle = 0, spawn = 0;
        for (int frames = 0; spawn == 0; ++frames) {
            const TrackEnds before(game.Track());
            const double seconds = game.TimedFrame();
            const TrackEnds after(game.Track());
            if (after.first != before.first) recycle = seconds;
            if (after.last != before.last) spawn = seconds;
            if (frames > kFramesWithoutRecycle) {
                state.SkipWithError("no segment replaced: the runner stopped");
                return;
            }
        }
        const double frame = std::max(recycle, spawn);
        state.SetIterationTime(frame);
        recycleTotal += recycle;
        spawnTotal += spawn;
        worst = std::max(worst, frame);
        ++replaced;
    }
    if (replaced == 0) return;
    state.counters["recycle_frame_us"] = recycleTotal / replaced * 1e6;
    state.counters["spawn_frame_us"] = spawnTotal / replaced * 1e6;
    state.counters["worst_frame_us"] = worst * 1e6;
}
// Drawing one frame of the running game in memory: the bent world's meshes (track,
// scenery, items, the runner's figure and effects) projected, sorted and filled.
void BM_DrawRunningFrame(benchmark::State& state) {
    RunningGame game;
    auto screen = Engine::SdlRenderer::CreateOffscreen(540, 960);
    if (!game.Loaded() || !screen) {
        state.SkipWithError("the runner scene or the offscreen renderer did not start");
        return;
    }
    for (auto _ : state) {
        game.TimedFrame();
        state.SetIterationTime(game.TimedDraw(*screen));
    }
}
BENCHMARK(BM_DrawRunningFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each replacement needs a few seconds of play, so the count is fixed.
BENCHMARK(BM_SegmentRecycleAndSpawnFrame)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
