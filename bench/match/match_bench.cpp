#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/scene/game_scenes.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora;

constexpr float kMatchSeconds = 180.0f;
constexpr int kMatchSeed = 2024;
// A match that has not saved after this many frames is reported as broken.
constexpr int kFrameLimit = 60 * 400;

double PeakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

std::uint64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// A preference file of its own for the process, removed at exit.
class BenchFolder {
  public:
    BenchFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-match-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        Engine::PreferenceStore::Main().Open(folder_ / "preferences.json");
    }
    ~BenchFolder() { std::filesystem::remove_all(folder_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

// A joined match of a fixed seed whose save is kept, so the match runs to its save as it
// does against the backend, and the score it sent can be reported.
class SeededMatchSession : public LocalMatchSession {
  public:
    explicit SeededMatchSession(int seed) {
        auto match = std::make_shared<Match>();
        match->match_id = 1;
        match->match_seed = seed;
        joined_.state = true;
        joined_.match = match;
    }
    const JoinMatch* MatchData() const override { return &joined_; }
    void SaveMatch(int totalScore, float, RefList<QuestDetails>) override {
        ++saves_;
        score_ = totalScore;
    }
    int Saves() const { return saves_; }
    int Score() const { return score_; }

  private:
    JoinMatch joined_;
    int saves_ = 0;
    int score_ = 0;
};

// One whole 180 s match headless on the 60 fps virtual clock: scene ready, count-in,
// the clock running out, the final screen. Items per second = simulated seconds per
// wall second; the peak resident size of the process is reported as a counter.
void BM_WholeMatchHeadless(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    BenchFolder folder;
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
// longest frame's thread CPU time from scene ready to the save; score is the saved total
// (the label; the same on every run: the bot and the deal are seeded).
void BM_WholeMatchWithBot(benchmark::State& state, const GameModule* module) {
    Engine::Log::SetStderrEnabled(false);
    BenchFolder folder;
    RegisterGameScenes(InstalledGames());
    GameSO game;
    game._gameName = std::string(module->displayName);
    game.sceneReference = std::string(module->sceneName);
    game._gameDuration = kMatchSeconds;
    double simulated = 0.0;
    double frames = 0.0;
    std::uint64_t worstNanos = 0;
    int score = 0;
    for (auto _ : state) {
        auto session = std::make_shared<SeededMatchSession>(kMatchSeed);
        MatchSession::Install(session);
        Engine::Engine engine(std::make_unique<Engine::VirtualClock>());
        Engine::InstallTweenPhase(engine);
        Engine::UiSystem::Main().Install(engine);
        Engine::World::BeginBuild();
        GameplayManagers managers = BuildGameplayManagers();
        Engine::World::EndBuild({managers.root});
        Engine::SceneManager::LoadAsync(module->sceneName);
        while (Engine::SceneManager::PendingOperations() > 0) engine.RunFrame();
        engine.RunFrame();
        EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game);
        if (module->attachBot) module->attachBot();
        const double readyAt = Engine::Time::UnscaledTime();
        for (int i = 0; i < kFrameLimit && session->Saves() == 0; ++i) {
            const std::uint64_t before = ThreadCpuNanos();
            engine.RunFrame();
            worstNanos = std::max(worstNanos, ThreadCpuNanos() - before);
            frames += 1.0;
        }
        if (session->Saves() == 0) state.SkipWithError("the match never saved");
        simulated += Engine::Time::UnscaledTime() - readyAt;
        score = session->Score();
        engine.Shutdown();
        Engine::TweenManager::Main().KillAll();
        MatchSession::Install(nullptr);
    }
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["worst_frame_us"] = static_cast<double>(worstNanos) / 1000.0;
    state.SetLabel("score " + std::to_string(score));
    state.counters["peak_rss_kb"] = PeakRssKilobytes();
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
