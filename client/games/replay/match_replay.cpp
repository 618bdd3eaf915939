/*
 * Plays a match without a person, either with the game's bot to make a record or from a record to
 * work out its score again. Both paths build a ReplayStage, which takes over process-wide engine
 * and match state, load the scene through LoadMatch, run frames and sum up in Conclude. Run also
 * feeds in the frame lengths, pointer and pauses of the record. Since the stage resets shared
 * singletons, two runs must not overlap in one process.
 */
#include "client/games/replay/match_replay.hpp"

#include <openssl/sha.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/games/registry/game_registry.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "client/match/lifecycle/sleep_counting_clock.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "client/match/scene/game_scenes.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Replay {
namespace {

// The frame lengths of the record, one per frame; a 60 fps frame before the record starts.
class ReplayClock : public Engine::Clock {
  public:
    double NextFrameTicks() override { return static_cast<double>(next_) / kSubticksPerTick; }
    bool IsVirtual() const override { return true; }
    void SetNext(std::uint32_t subticks) { next_ = subticks; }

  private:
    // Five ticks make one 60 fps frame, so a second has 300 ticks. The value holds until the first
    // SetNext.
    std::uint32_t next_ = 5 * kSubticksPerTick;
};

// The joined match a record names; its save is the score of the re-play.
class ReplaySession : public MatchSession {
  public:
    // Fills in a completed join. The seed stored here is the one LoadMatch reads back to seed the
    // generator.
    explicit ReplaySession(std::int32_t seed) {
        auto match = std::make_shared<Match>();
        match->match_id = 1;
        match->match_seed = seed;
        joined_.state = true;
        joined_.match = match;
    }
    const JoinMatch* MatchData() const override { return &joined_; }
    bool IsInTutorial() const override { return false; }
    float CurrentTimer() const override { return timer_; }
    void SetCurrentTimer(float seconds) override { timer_ = seconds; }
    // A value in saved is also the end signal: RecordBotMatch stops on it, and Run refuses frames
    // that follow it.
    void SaveMatch(int score, float, RefList<QuestDetails>) override { saved = score; }
    // This answers false even after SaveMatch; the re-play looks at saved instead.
    bool IsMatchSaved() const override { return false; }
    void TrackEvent(std::string_view) override {}

    std::optional<int> saved;

  private:
    JoinMatch joined_;
    float timer_ = 0;
};

// Frames the match scene takes to load and settle before the game is told it is ready, as
// the scene loader waits.
constexpr int kLoadFrames = 2 * 60 + 4;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string text;
    // Two digits and the closing zero that snprintf writes; byte 10 becomes "0a".
    char two[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        text += two;
    }
    return text;
}

// Conclude hashes this text, so a change to its wording, order or line breaks changes the digests.
// The generator's words expose a run that drew random numbers differently even when the score
// agrees.
std::string FinalState(const ScoringManager* scoring, int score, const GameModule& game,
                       std::uint64_t frames) {
    std::ostringstream out;
    out << "game " << game.commandName << "\nframes " << frames << "\nscore " << score << '\n';
    if (scoring) {
        for (const auto& [key, points] : scoring->GetScoreDetails()) {
            out << key << ' ' << points << '\n';
        }
    }
    out << "generator";
    for (std::uint32_t word : Engine::SharedRandom::State()) out << ' ' << word;
    out << '\n';
    if (game.dumpState) game.dumpState(out);
    return out.str();
}

// The process-wide state a re-play touches, set up and put back around one run.
class ReplayStage {
  public:
    ReplayStage(const InputRecord& record, Engine::Renderer* renderer,
                std::function<bool()> drawGate = {})
        : null_(Engine::Vector2{static_cast<float>(record.screenWidth),
                                static_cast<float>(record.screenHeight)}) {
        Engine::InputSystem::Main().Reset();
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        auto clock = std::make_unique<ReplayClock>();
        // The engine takes ownership of the clock. This plain pointer, used to set frame lengths,
        // is valid only while the engine lives.
        clock_ = clock.get();
        engine = std::make_unique<Engine::Engine>(std::move(clock));
        Engine::UiSystem::Main().SetRenderer(renderer ? renderer : &null_);
        if (renderer) {
            // The draw gate is asked once a frame and its answer is shared through this flag, so
            // the world, the UI and EndFrame agree on whether the frame is drawn. Without a gate
            // each frame is drawn.
            drawn_ = std::make_shared<bool>(true);
            Engine::UiSystem::Main().SetDrawGate([drawn = drawn_] { return *drawn; });
            // The game's world under the UI, which draws in its own render hook.
            engine->AddPhaseHook(Engine::FramePhase::Render, [renderer, drawGate, drawn = drawn_] {
                *drawn = !drawGate || drawGate();
                if (!*drawn) return;
                renderer->BeginFrame(Engine::UiFactory::Theme().background);
                if (const Engine::Camera* camera = Engine::Camera::Main()) {
                    Engine::WorldRenderer::Draw(*renderer, *camera);
                }
            });
        }
        // The UI is installed between the two render hooks, so that it draws after the world and
        // before EndFrame. This depends on the hooks of a phase running in the order they were
        // added.
        Engine::UiSystem::Main().Install(*engine);
        if (renderer) {
            engine->AddPhaseHook(Engine::FramePhase::Render, [renderer, drawn = drawn_] {
                if (*drawn) renderer->EndFrame();
            });
        }
        Engine::InstallTweenPhase(*engine);
        // Time spent in the background comes from the record, through Advance in Run, and not from
        // the device.
        sleep = std::make_shared<ManualSleepClock>();
        SleepCountingClock::Install(sleep);
        session = std::make_shared<ReplaySession>(static_cast<std::int32_t>(record.seed));
        MatchSession::Install(session);
        MatchInputGate::SetBlockedByPopup(false);
    }
    ~ReplayStage() {
        // The source set by Run refers to its local frame counter, which is already gone here, so
        // it is removed before the shutdown.
        Engine::InputSystem::Main().SetFrameSource({});
        Engine::TweenManager::Main().KillAll();
        // The engine shuts down while the UI still has its renderer and the session is still
        // installed; those are taken away afterwards.
        engine->Shutdown();
        engine.reset();
        Engine::Scheduler::Main().Clear();
        Engine::World::SetReleasedListener({});
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::UiSystem::Main().SetDrawGate({});
        Engine::InputSystem::Main().Reset();
        MatchSession::Install(nullptr);
        SleepCountingClock::Install(nullptr);
        MatchInputGate::SetBlockedByPopup(false);
        // The time scale is process-wide, so a game that slowed or stopped time would otherwise
        // affect the next run.
        Engine::Time::SetTimeScale(1.0f);
    }

    void SetNext(std::uint32_t subticks) { clock_->SetNext(subticks); }

    std::unique_ptr<Engine::Engine> engine;
    std::shared_ptr<ManualSleepClock> sleep;
    std::shared_ptr<ReplaySession> session;

  private:
    Engine::NullRenderer null_;
    ReplayClock* clock_ = nullptr;
    std::shared_ptr<bool> drawn_;
};

// The event is raised a frame later instead of from the caller's own stack. The coroutine holds
// only a pointer, so the game must stay alive until then; both callers pass the one in their
// LoadedMatch.
Engine::Task<> ReadyNextFrame(GameSO* game) {
    co_await Engine::NextFrame();
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(game);
}

// Filled by LoadMatch and read by Conclude. Both callers declare it after the stage, so it is
// destroyed before the stage takes the engine down.
struct LoadedMatch {
    GameplayManagers managers;
    GameSO game;
};

// The gameplay managers built, then the game's scene loaded and settled as the scene loader
// does; false when the game has no scene.
bool LoadMatch(const GameRegistry& games, const GameModule& module, float duration,
               ReplayStage& stage, LoadedMatch& match) {
    // The stage's constructor emptied the scene registry, so the scenes have to be registered
    // again before LoadAsync can find one.
    RegisterGameScenes(games);
    Engine::World::BeginBuild();
    match.managers = BuildGameplayManagers();
    Engine::World::EndBuild({match.managers.root});
    match.game.sceneReference = std::string(module.sceneName);
    match.game._gameName = std::string(module.displayName);
    match.game._gameDuration = duration;
    // The join seeds the generator before the scene loads: a game may deal as it wakes.
    Engine::SharedRandom::Seed(stage.session->MatchData()->match->match_seed);
    Engine::SceneLoad load = Engine::SceneManager::LoadAsync(module.sceneName);
    if (!load.IsValid()) return false;
    // These 124 frames come before the first recorded one and run at the clock's starting length;
    // they are not part of result.frames.
    for (int i = 0; i < kLoadFrames; ++i) stage.engine->RunFrame();
    if (Engine::Scene* scene = load.GetScene()) Engine::SceneManager::SetActive(*scene);
    return true;
}

void Conclude(const ReplayStage& stage, const LoadedMatch& match, const GameModule& module,
              std::uint64_t frames, ReplayResult& result) {
    const ScoringManager* scoring = match.managers.scoringManager;
    result.frames = frames;
    // The score passed to SaveMatch has priority. A match cut off before its save gets the running
    // total, or 0 when there is no scoring manager.
    result.score =
        stage.session->saved ? *stage.session->saved : (scoring ? scoring->TotalScore() : 0);
    result.finalState = FinalState(scoring, result.score, module, frames);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(result.finalState.data()),
           result.finalState.size(), digest);
    result.digest = Hex(digest, sizeof digest);
}

}  // namespace

// Returns the recorder's record together with the result of the same run. An empty PlayedMatch
// means that the game is unknown, has no bot or has no scene.
MatchReplay::PlayedMatch MatchReplay::RecordBotMatch(std::string_view gameName, std::int32_t seed,
                                                     float gameDuration) {
    const GameModule* module = games_.Find(gameName);
    if (!module || !module->attachBot) return {};
    InputRecord shape;
    shape.screenWidth = 1080;
    shape.screenHeight = 1920;
    shape.seed = static_cast<std::uint32_t>(seed);
    ReplayStage stage(shape, nullptr);
    LoadedMatch match;
    if (!LoadMatch(games_, *module, gameDuration, stage, match)) return {};
    Engine::Scheduler::Main().Spawn(ReadyNextFrame(&match.game));
    // The scene-ready task gets its turn in this frame, before the bot is attached.
    stage.engine->RunFrame();
    module->attachBot();
    // The limit is the match length plus one minute at 60 fps, for a match that does not save.
    // With 180 seconds it is 10800 + 3600 = 14400 frames.
    const int limit = static_cast<int>(gameDuration * 60) + 60 * 60;
    for (int i = 0; i < limit && !stage.session->saved; ++i) stage.engine->RunFrame();
    // Recording ends before the record is read, so nothing can be added between the copy and the
    // summary.
    MatchRecorder::Main().Stop();
    PlayedMatch played{MatchRecorder::Main().Record(), {}};
    Conclude(stage, match, *module, played.record.frames.size(), played.result);
    return played;
}

// Adds user and system time of the whole process, so work on other threads counts too. A timeval
// of 1 second and 250000 microseconds gives 1250 ms.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The checks ahead of the stage leave the shared engine state alone. Once the stage exists, each
// return, refusals included, passes through its destructor.
ReplayResult MatchReplay::Run(const InputRecord& record, const ReplayLimits& limits,
                              Engine::Renderer* renderer, std::function<bool()> afterFrame) {
    ReplayResult result;
    // A refusal carries just the error and its message; score, final state and digest come from
    // Conclude, which a refused run does not reach.
    auto refuse = [&result](RecordError error, std::string message) {
        result.error = error;
        result.message = std::move(message);
        return result;
    };
    const GameModule* module = games_.Find(record.game);
    if (!module) return refuse(RecordError::UnknownGame, "no game \"" + record.game + "\"");
    if (record.rulesVersion != module->rulesVersion) {
        return refuse(RecordError::RulesVersion,
                      "rules version " + std::to_string(record.rulesVersion) +
                          ", this build plays " + std::string(module->commandName) + " version " +
                          std::to_string(module->rulesVersion));
    }
    if (record.frames.empty()) return refuse(RecordError::Truncated, "the record has no frames");
    // A maxFrames of 0 means no limit.
    if (limits.maxFrames && record.frames.size() > limits.maxFrames) {
        return refuse(RecordError::Budget, "the record has more frames than allowed");
    }
    const double cpuStart = ProcessCpuMilliseconds();

    ReplayStage stage(record, renderer, drawGate_);
    LoadedMatch match;
    if (!LoadMatch(games_, *module, record.gameDuration, stage, match)) {
        return refuse(RecordError::Internal, "the game has no scene");
    }
    GameSO& game = match.game;

    // From here on the clock, the pointer and the background are the record's.
    Engine::Time::RestoreTicks(record.startTicks);
    std::size_t frame = 0;
    // The counter is captured by reference, so moving the loop on also moves the pointer input on.
    // It must be a valid index whenever the engine reads input.
    Engine::InputSystem::Main().SetFrameSource(
        [&record, &frame] { return record.frames[frame].pointer; });
    std::size_t nextChange = 0;
    Engine::Scheduler::Main().Spawn(ReadyNextFrame(&game));
    for (; frame < record.frames.size(); ++frame) {
        // Changes due by this frame are applied before it runs, and several can share one frame.
        // The list has to be in frame order, because an entry placed behind a later one waits for
        // that one.
        while (nextChange < record.background.size() &&
               record.background[nextChange].frame <= frame) {
            const BackgroundChange& change = record.background[nextChange++];
            // The time away is added before the engine hears of the return, so code reacting to it
            // already sees the full gap.
            if (!change.paused)
                stage.sleep->Advance(std::chrono::milliseconds(change.awayMilliseconds));
            stage.engine->SetApplicationPaused(change.paused);
        }
        // The test comes before the frame runs, so a save in the last frame is accepted. With 500
        // frames, a save at index 499 passes and one at 498 is refused.
        if (stage.session->saved) {
            // The client stops recording at the save: frames after it were added by someone else.
            return refuse(RecordError::BadInput, "frames after the match ended");
        }
        stage.SetNext(record.frames[frame].subticks);
        stage.engine->RunFrame();
        // A stop asked for by the caller is not an error: the run is still summed up, with the
        // score reached so far.
        if (afterFrame && !afterFrame()) break;
        // CPU time is read at frame 0 and then every 256 frames, which keeps the check cheap but
        // lets a run pass the limit a little before it is stopped. Loading counts too, as cpuStart
        // is taken before the stage is built. A limit of 0 or less turns the check off.
        if (limits.maxCpuMilliseconds > 0 && frame % 256 == 0 &&
            ProcessCpuMilliseconds() - cpuStart > limits.maxCpuMilliseconds) {
            return refuse(RecordError::Budget, "the re-play took more CPU time than allowed");
        }
    }
    MatchRecorder::Main().Stop();
    Conclude(stage, match, *module, frame, result);
    result.cpuMilliseconds = ProcessCpuMilliseconds() - cpuStart;
    return result;
}

}  // namespace Velmora::Replay
