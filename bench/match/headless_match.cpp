/*
 * Plays one game's match without a server by installing a local session in the process-wide
 * MatchSession and stepping an engine on a virtual clock. The constructor brings the match up to
 * the point where the scene is ready and the bot attached; the caller then calls RunFrame until
 * the session has received a save. The UI, tween, time and session state is global, so matches
 * must run one after another, and the destructor clears what the constructor set.
 */
#include "bench/match/headless_match.hpp"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "client/core/events/event_manager.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/scene/game_scenes.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {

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
    // Keeps the latest score and counts the calls; the count is what tells Saved() that the match
    // has finished, even when the score is 0.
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

// The renderer is borrowed: the UI holds the pointer until the destructor clears it, so it must
// outlive the match.
HeadlessMatch::HeadlessMatch(const GameModule& game, int seed, Engine::Renderer* renderer)
    : session_(std::make_shared<SeededMatchSession>(seed)) {
    Engine::Log::SetStderrEnabled(false);
    RegisterGameScenes(InstalledGames());
    game_._gameName = std::string(game.displayName);
    game_.sceneReference = std::string(game.sceneName);
    game_._gameDuration = 180.0f;
    MatchSession::Install(session_);
    Engine::UiSystem::Main().SetRenderer(renderer);
    // Nothing reads the layout between frames here, as in an auto-played match.
    Engine::UiSystem::Main().SetFrameEndLayoutGate([] { return false; });
    engine_ = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
    Engine::InstallTweenPhase(*engine_);
    Engine::UiSystem::Main().Install(*engine_);
    Engine::World::BeginBuild();
    GameplayManagers managers = BuildGameplayManagers();
    Engine::World::EndBuild({managers.root});
    // The load advances only as frames run, so the engine is stepped until no operation is
    // pending; the ready event goes out after that.
    Engine::SceneManager::LoadAsync(game.sceneName);
    while (Engine::SceneManager::PendingOperations() > 0) engine_->RunFrame();
    engine_->RunFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(&game_);
    if (game.attachBot) game.attachBot();
    // Taken last, so the frames spent loading don't count in SecondsPlayed().
    readyAt_ = Engine::Time::UnscaledTime();
}

// The engine goes first, while the renderer and session are still installed; the globals that
// outlive it are then reset for the next match.
HeadlessMatch::~HeadlessMatch() {
    engine_->Shutdown();
    engine_.reset();
    Engine::TweenManager::Main().KillAll();
    Engine::UiSystem::Main().SetRenderer(nullptr);
    Engine::UiSystem::Main().SetFrameEndLayoutGate({});
    MatchSession::Install(nullptr);
}

void HeadlessMatch::RunFrame() {
    engine_->RunFrame();
}

bool HeadlessMatch::Saved() const {
    return session_->Saves() > 0;
}

int HeadlessMatch::SavedScore() const {
    return session_->Score();
}

double HeadlessMatch::SecondsPlayed() const {
    return Engine::Time::UnscaledTime() - readyAt_;
}

// The process id in the folder name keeps benches running at the same time from sharing
// preferences.
BenchPreferences::BenchPreferences()
    : folder_(std::filesystem::temp_directory_path() /
              ("velmora-match-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    Engine::PreferenceStore::Main().Open(folder_ / "preferences.json");
}

BenchPreferences::~BenchPreferences() {
    std::filesystem::remove_all(folder_);
}

// Time the thread spends waiting or preempted is not counted. Seconds are widened to 64 bits
// before scaling: 2 s and 5 ns give 2000000005.
std::uint64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// A high-water mark that never falls, so a benchmark's figure includes the peaks of those run
// earlier in the process.
double PeakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

}  // namespace Velmora
