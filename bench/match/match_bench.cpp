#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bench/match/headless_match.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using namespace Velmora;

constexpr float kMatchSeconds = 180.0f;
constexpr int kMatchSeed = 2024;
// A match that has not saved after this many frames is reported as broken.
constexpr int kFrameLimit = 60 * 400;
// A frame over this CPU time is counted as slow.
constexpr std::uint64_t kSlowFrameNanos = 500000;

// One whole 180 s match headless on the 60 fps virtual clock: scene ready, count-in,
// the clock running out, the final screen. Items per second = simulated seconds per
// wall second; the peak resident size of the process is reported as a counter.
void BM_WholeMatchHeadless(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    BenchPreferences preferences;
    MatchSession::Install(std::make_shared<LocalMatchSession>());
    GameSO game;
    game._gameName = "Match 3";
    game._gameDuration = kMatchSeconds;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        Engine::Engine engine(std::make_unique<Engine::VirtualClock>());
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
        Engine::TweenManager::Main().KillAll();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 185);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_kb"] = PeakRssKilobytes();
    MatchSession::Install(nullptr);
}
BENCHMARK(BM_WholeMatchHeadless)->Unit(benchmark::kMillisecond);

// One whole seeded match of an installed game, played by its bot headless on the 60 fps
// virtual clock as auto-play plays it (no server, no renderer): the game's scene loaded by
// name, the bot attached once the scene is ready, until the match's save. x_real_time =
// simulated seconds per wall second (the multiple of real time); worst_frame_us is the
// longest frame's thread CPU time from scene ready to the save (frames_over_500us counts
// the frames over 0.5 ms); the label is the saved score of the game's first match in the
// process (the same on every run: the bot and the deal are seeded), and says when a later
// match of the same seed in the process scored otherwise.
void BM_WholeMatchWithBot(benchmark::State& state, const GameModule* game) {
    BenchPreferences preferences;
    double simulated = 0.0;
    double frames = 0.0;
    std::uint64_t worstNanos = 0;
    double slowFrames = 0.0;
    // The game's first match in the process is the pinned one.
    static std::map<std::string_view, int> firstScores;
    bool differs = false;
    for (auto _ : state) {
        HeadlessMatch match(*game, kMatchSeed);
        for (int i = 0; i < kFrameLimit && !match.Saved(); ++i) {
            const std::uint64_t before = ThreadCpuNanos();
            match.RunFrame();
            const std::uint64_t spent = ThreadCpuNanos() - before;
            worstNanos = std::max(worstNanos, spent);
            slowFrames += spent > kSlowFrameNanos ? 1.0 : 0.0;
            frames += 1.0;
        }
        if (!match.Saved()) state.SkipWithError("the match never saved");
        simulated += match.SecondsPlayed();
        const auto [first, isFirst] =
            firstScores.try_emplace(game->commandName, match.SavedScore());
        differs = differs || (!isFirst && first->second != match.SavedScore());
    }
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["worst_frame_us"] = static_cast<double>(worstNanos) / 1000.0;
    state.counters["frames_over_500us"] =
        benchmark::Counter(slowFrames, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_kb"] = PeakRssKilobytes();
    state.SetLabel("score " + std::to_string(firstScores[game->commandName]) +
                   (differs ? ", a later match of the seed scored otherwise" : ""));
}

// One benchmark per installed game, so a game added to the registry is benched as it is.
const bool registered = [] {
    for (const GameModule* module : InstalledGames()) {
        benchmark::RegisterBenchmark(
            ("BM_WholeMatchWithBot/" + std::string(module->commandName)).c_str(),
            BM_WholeMatchWithBot, module)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
