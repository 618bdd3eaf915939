/*
 * Plays complete matches without a window and reports how fast they run. Preferences and the match
 * session are set up once, while the engine, managers and controller are built anew in each
 * iteration. The scene-ready event starts the match, and frames are then run until the controller
 * says it has ended. Setup of each scene lies inside the timed loop and counts towards the result.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using namespace Velmora;

// One whole 180 s match headless on the 60 fps virtual clock: scene ready, count-in,
// the clock running out, the final screen. Items per second = simulated seconds per
// wall second; the peak resident size of the process is reported as a counter.
void BM_WholeMatchHeadless(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    // The process id keeps two benchmark processes running at once from sharing, and at the end
    // deleting, the same folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-match-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::PreferenceStore::Main().Open(folder / "preferences.json");
    MatchSession::Install(std::make_shared<LocalMatchSession>());
    GameSO game;
    game._gameName = "Match 3";
    game._gameDuration = 180.0f;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        Engine::Engine engine(std::make_unique<Engine::VirtualClock>());
        // Tweens advance only through this hook, which has to be added to each new engine.
        engine.AddPhaseHook(Engine::FramePhase::Tweens, [] {
            Engine::TweenManager::Main().Update(Engine::Time::DeltaTime(),
                                                Engine::Time::UnscaledDeltaTime());
        });
        Engine::World::BeginBuild();
        GameplayManagers managers = BuildGameplayManagers();
        Engine::GameObject& scene = Engine::GameObject::Create("Match3Game");
        auto& controller = scene.AddComponent<PlaceholderGameController>();
        Engine::World::EndBuild({managers.root, &scene});
        engine.RunFrame();
        EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
        while (!controller.HasEnded()) engine.RunFrame();
        engine.RunFrame();
        frames += Engine::Time::FrameCount();
        // The tween manager is process-wide and outlives this iteration's engine, so remaining
        // tweens are dropped before the next match is built.
        Engine::TweenManager::Main().KillAll();
    }
    // The 185 s per match is a fixed figure, not a measured one, so it has to follow any change to
    // _gameDuration. Ten iterations count as 1850 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 185);
    // frames is a total over the iterations; kAvgIterations divides it down to frames per match.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // ru_maxrss is a high-water mark for the whole process, so it includes benchmarks that ran
    // earlier.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    MatchSession::Install(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholeMatchHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
