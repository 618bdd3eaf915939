/*
 * Sets up a whole match without a display: an engine stepped frame by frame on a virtual clock,
 * the real gameplay managers, and test doubles for the session and the game. A test usually joins
 * a match, calls StartMatch, runs frames until input comes on, then acts through events, buttons
 * or the controller. The session double collects saves and tokens and the recorder collects
 * events, for the test to check afterwards. Much of the state is global, such as the session,
 * clocks, preferences and registries, so SetUp installs it and TearDown puts it back.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "client/match/lifecycle/sleep_counting_clock.hpp"
#include "client/match/recording/match_event_recorder.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"

namespace Velmora::Testing {

// Gives the scene-typed pointer that OnSceneReady is raised with; the upcast is implicit and the
// object stays the caller's.
inline GameSceneSO* AsScene(GameSO& game) {
    return &game;
}

// A session that holds an optional joined match and records every save.
class TestSession : public MatchSession {
  public:
    // The arguments of one SaveMatch call, kept as they came.
    struct Save {
        int score;
        float duration;
        RefList<QuestDetails> quests;
    };

    // Tests call this before the match starts, since the id and seed are read from the joined
    // data. Without it MatchData returns null and the match counts as one with nothing to save.
    void Join(int matchId, int seed) {
        auto match = std::make_shared<Match>();
        match->match_id = matchId;
        match->match_seed = seed;
        joined = JoinMatch{};
        joined->state = true;
        joined->match = match;
    }

    // Points into the session's own optional, so the session keeps ownership.
    const JoinMatch* MatchData() const override { return joined ? &*joined : nullptr; }
    bool IsInTutorial() const override { return inTutorial; }
    float CurrentTimer() const override { return currentTimer; }
    void SetCurrentTimer(float seconds) override { currentTimer = seconds; }
    // Each call is appended, even a repeat, so a test can see a second save. It leaves matchSaved
    // alone; a test sets that itself.
    void SaveMatch(int score, float duration, RefList<QuestDetails> quests) override {
        saves.push_back({score, duration, std::move(quests)});
    }
    bool IsMatchSaved() const override { return matchSaved; }
    void TrackEvent(std::string_view token) override { events.emplace_back(token); }

    std::optional<JoinMatch> joined;
    bool inTutorial = false;
    float currentTimer = 0;
    bool matchSaved = false;
    std::vector<Save> saves;
    std::vector<std::string> events;
};

// The game side of a match: a tiny controller that keeps the game-controller
// contract (scoring Initialize and OnStartInitialTimer on OnStartGame, stop on
// OnEndGame, back to the start on ResetGame) and plays points when told to.
class ScriptedController : public Engine::Component {
  public:
    Match3ScoringSettingsSO table;
    // Holds what the gate let through, not what was asked for.
    bool inputOn = false;
    bool ended = false;
    int starts = 0;
    int resets = 0;
    std::vector<int> boardDraws;  // the "playfield", drawn from the shared generator

    // The five subscriptions here and the five removals in OnDisable must stay in step, or an
    // event would reach a controller that is disabled or gone.
    void OnEnable() override {
        EventManager::Get<GameEvent::OnStartGame>().Subscribe(this,
                                                              &ScriptedController::OnStartGame);
        EventManager::Get<GameEvent::OnStartTimer>().Subscribe(this,
                                                               &ScriptedController::OnStartTimer);
        EventManager::Get<GameEvent::ToggleInputs>().Subscribe(this,
                                                               &ScriptedController::OnToggleInputs);
        EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &ScriptedController::OnEndGame);
        EventManager::Get<GameEvent::ResetGame>().Subscribe(this, &ScriptedController::OnResetGame);
    }
    void OnDisable() override {
        EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(this,
                                                                &ScriptedController::OnStartGame);
        EventManager::Get<GameEvent::OnStartTimer>().Unsubscribe(this,
                                                                 &ScriptedController::OnStartTimer);
        EventManager::Get<GameEvent::ToggleInputs>().Unsubscribe(
            this, &ScriptedController::OnToggleInputs);
        EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this, &ScriptedController::OnEndGame);
        EventManager::Get<GameEvent::ResetGame>().Unsubscribe(this,
                                                              &ScriptedController::OnResetGame);
    }

    void OnStartGame(GameSO* game) {
        ++starts;
        boardDraws.clear();
        // Drawn before anything else in this handler, so with a seeded match these are the first
        // eight values after the seeding, which a test can draw again to compare.
        for (int i = 0; i < 8; ++i) boardDraws.push_back(Engine::SharedRandom::RangeInt(0, 5));
        table.Initialize();
        // In a tutorial no count-in is asked for here, so starting the game does not start the
        // clock.
        if (!MatchSession::Current().IsInTutorial()) {
            EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(game);
        }
    }
    // The request passes through the gate, so asking for true can still leave input off while a
    // popup blocks it.
    void OnStartTimer(GameSO*) { inputOn = MatchInputGate::Filter(true); }
    void OnToggleInputs(bool state) { inputOn = MatchInputGate::Filter(state); }
    void OnEndGame() {
        ended = true;
        inputOn = false;
    }
    // Input is left as it is and the scoring table is not set up again; that waits for the next
    // OnStartGame.
    void OnResetGame() {
        ++resets;
        ended = false;
        boardDraws.clear();
    }

    // A scoring action as a player would make it (only while input is on).
    bool Play(int points) {
        // Returns false without sending a score, so a test can tell a refused action from one that
        // scored.
        if (!inputOn || ended) return false;
        Match3ScoringSettingsSO::ScoringInfo info{Match3ScoringCategories::Match3, points};
        table.SendScore(info, Engine::Vector3{0, 0, 0});
        return true;
    }
};

// A headless engine on the 60 fps virtual clock, a preference file in a temporary
// folder, a test session, and the gameplay managers with a scripted game.
class MatchFixture : public ::testing::Test {
  protected:
    static constexpr int kFps = 60;

    // Registries are emptied before the engine exists, and the global clocks and session are
    // installed before a test builds its scene, because the managers work with them from the
    // start.
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::InstallTweenPhase(*engine);

        // The process id and test name keep test processes running side by side out of each
        // other's preference files.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-match-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // The name of a parameterised test contains a slash, which makes the path nested, so all
        // missing parents have to be created.
        std::filesystem::create_directories(folder);
        Engine::PreferenceStore::Main().Open(PrefsFile());
        Engine::PreferenceStore::Main().DeleteAll();

        // Running values are saved at most once per second of this clock: frame time here.
        RecoveryPreferences::Reset();
        // The clock is read at each call, not captured once. It uses unscaled time, which keeps
        // moving when a pause sets the time scale to 0.
        RecoveryPreferences::SetClock([] {
            return std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(Engine::Time::UnscaledTime())));
        });
        // Shared with the installed clock, so a test can advance the time away through this
        // pointer.
        sleepClock = std::make_shared<ManualSleepClock>();
        SleepCountingClock::Install(sleepClock);

        session = std::make_shared<TestSession>();
        MatchSession::Install(session);
        MatchInputGate::SetBlockedByPopup(false);

        game._IDGame = 1;
        game._gameName = "Match 3";
        // Two minutes of play, or 7200 frames; tests that want a shorter match change it before
        // the scene is ready.
        game._gameDuration = 120.0f;
        game._gameModeStartEvent = "start-token";
        game._gameModeEndEvent = "end-token";
        game._gameQuitEvent = "quit-token";
    }

    void TearDown() override {
        // Recording and tweens are stopped while the engine and its objects still exist; the
        // global hooks are emptied afterwards, so the next test in the process does not inherit
        // them.
        recorder.Stop();
        Engine::TweenManager::Main().KillAll();
        engine.reset();
        Engine::Scheduler::Main().Clear();
        Engine::World::SetReleasedListener({});
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        MatchSession::Install(nullptr);
        SleepCountingClock::Install(nullptr);
        RecoveryPreferences::SetClock({});
        MatchInputGate::SetBlockedByPopup(false);
        Engine::Time::SetTimeScale(1.0f);
        // Points the store at another path first, so it is no longer open on the preference file
        // when the folder is deleted.
        Engine::PreferenceStore::Main().Open(folder / "unused.json");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path PrefsFile() const { return folder / "preferences.json"; }

    // Builds the managers and the scripted game as scene loads would, then raises
    // the scene ready notification.
    void BuildScene() {
        Engine::World::BeginBuild();
        managers = BuildGameplayManagers();
        Engine::GameObject& gameObject = Engine::GameObject::Create("ScriptedGame");
        // The game object owns the component; this is a plain pointer that is good only while that
        // object lives.
        controller = &gameObject.AddComponent<ScriptedController>();
        Engine::World::EndBuild({managers.root, &gameObject});
    }

    // The recorder starts before the ready notification, so it hears the match from its first
    // event. Tests that must change a manager before the match starts call BuildScene and do the
    // remaining steps themselves.
    void StartMatch() {
        BuildScene();
        recorder.Start();
        RunFrames(1);
        EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. Without it a product
    // just under a whole number would lose a frame.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * kFps + 0.5)); }
    // Runs frames until the condition holds, at most `limit` frames; false when it never held.
    template <class Condition>
    bool RunUntil(Condition condition, int limit = 60 * 600) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds runs no frame. The default limit is 36000 frames, ten minutes of engine
        // time.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine->RunFrame();
        }
        return condition();
    }
    void RunToClockStart() {
        // The limit is 600 frames, while the count-in takes about 270.
        ASSERT_TRUE(RunUntil([this] { return controller->inputOn; }, kFps * 10));
    }

    // The preferences as a fresh start would read them from disk.
    Engine::PreferenceStore OnDisk() const { return Engine::PreferenceStore(PrefsFile()); }

    std::unique_ptr<Engine::Engine> engine;
    std::filesystem::path folder;
    std::shared_ptr<ManualSleepClock> sleepClock;
    std::shared_ptr<TestSession> session;
    GameSO game;
    GameplayManagers managers;
    // Null until BuildScene runs. A test that builds its scene another way must wait on its own
    // condition, because RunToClockStart reads through this pointer.
    ScriptedController* controller = nullptr;
    MatchEventRecorder recorder;
};

}  // namespace Velmora::Testing
