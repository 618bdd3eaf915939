/*
 * Drives one match from the menu to its saved result as a chain of stages. WatchFrame runs each
 * frame and handles the waiting, tapping and time-out, while the bus handlers move the stage on
 * when the scene is ready and when the game ends. A tap leads from WaitMenu to WaitScene, the
 * ready scene to Playing, the end of the game to WaitSave, the printed line to Leaving, and Finish
 * to Done. The recording session supplies the figures for the line, so it must be installed before
 * the match is joined.
 */
#include "client/match/autoplay/auto_play_harness.hpp"

#include <array>
#include <iostream>
#include <nlohmann/json.hpp>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/autoplay/recording_match_session.hpp"
#include "client/match/core/match_session.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {
namespace {

using Engine::Log;

// The second name is compared with a scene's sceneReference to recognise both the menu button and
// the loaded scene, so it must match that text exactly.
constexpr std::array<AutoPlayGame, 4> kGames{{
    {"match3", "Match3Game"},
    {"solitaire", "SolitaireGame"},
    {"bubble", "OrbitPopperGame"},
    {"runner", "BerryDashGame"},
}};

// A tap that led nowhere (a screen still fading in) is tried again after this many frames.
constexpr std::uint64_t kRetapFrames = 120;
// After the match line, the way back to the menu gets this many frames before the run ends.
constexpr std::uint64_t kLeavingFrames = 60 * 30;

}  // namespace

// The comparison is exact, so "Solitaire" finds nothing. The returned views point at string
// literals and stay valid for the whole run.
std::optional<AutoPlayGame> AutoPlayHarness::FindGame(std::string_view name) {
    for (const AutoPlayGame& game : kGames) {
        if (game.name == name) return game;
    }
    return std::nullopt;
}

// The ordered type keeps the keys as inserted, where the plain json type would sort them by name.
// dump() without an indent keeps the object on one line, as a reader taking one line per match
// expects.
std::string AutoPlayHarness::FormatLine(const MatchFigures& figures) {
    nlohmann::ordered_json line;
    line["game"] = figures.game;
    line["match_id"] = figures.matchId;
    line["seed"] = figures.seed;
    line["score"] = figures.score;
    line["duration"] = figures.duration;
    line["frames"] = figures.frames;
    line["wall_ms"] = figures.wallMs;
    return line.dump();
}

AutoPlayHarness::AutoPlayHarness() : session_(std::make_shared<RecordingMatchSession>()) {}

// Each handler is removed with the same object and method it was subscribed with, because the bus
// outlives this object's use of it.
AutoPlayHarness::~AutoPlayHarness() {
    EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(this, &AutoPlayHarness::OnSceneReady);
    EventManager::Get<GameEvent::OnLoadGame>().Unsubscribe(this, &AutoPlayHarness::OnLoadGame);
    EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(this, &AutoPlayHarness::OnStartGame);
    EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this, &AutoPlayHarness::OnEndGame);
    MatchSession::Install(nullptr);
}

void AutoPlayHarness::Install(Engine::Engine& engine, AutoPlayOptions options) {
    options_ = std::move(options);
    // The time-out counts from here, so startup and menu time use up part of it. The steady clock
    // is not affected by changes to the system time.
    launched_ = std::chrono::steady_clock::now();
    MatchSession::Install(session_);
    EventManager::Get<GameEvent::OnSceneReady>().Subscribe(this, &AutoPlayHarness::OnSceneReady);
    EventManager::Get<GameEvent::OnLoadGame>().Subscribe(this, &AutoPlayHarness::OnLoadGame);
    EventManager::Get<GameEvent::OnStartGame>().Subscribe(this, &AutoPlayHarness::OnStartGame);
    EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &AutoPlayHarness::OnEndGame);
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { WatchFrame(); });
}

// The same event has two meanings. While leaving, any scene other than the game's counts as the
// way back and ends the run with 0; while waiting for the scene, only the game's own scene counts.
// In other stages it is ignored.
void AutoPlayHarness::OnSceneReady(GameSceneSO* scene) {
    // Back on the menu after the match: the run is complete.
    if (stage_ == Stage::Leaving && scene && scene->sceneReference != options_.game.sceneName) {
        Finish(0);
        return;
    }
    if (stage_ != Stage::WaitScene || !scene || scene->sceneReference != options_.game.sceneName)
        return;
    Log::Info("Auto-play: " + std::string(options_.game.name) + " scene ready");
    if (options_.attachBot) options_.attachBot();
    stage_ = Stage::Playing;
}

void AutoPlayHarness::OnLoadGame(GameSceneSO* scene, bool) {
    // Once set, this stays set: it tells WatchFrame that the tap worked, which ends both the
    // retaps and the join checks.
    if (scene && scene->sceneReference == options_.game.sceneName) gameLoading_ = true;
}

void AutoPlayHarness::OnStartGame(GameSO*) {
    if (stage_ != Stage::Playing) return;
    // Time and frames count from the start of play, not from the tap, so loading is left out of
    // the figures.
    matchStarted_ = std::chrono::steady_clock::now();
    startFrame_ = Engine::Time::FrameCount();
}

void AutoPlayHarness::OnEndGame() {
    if (stage_ != Stage::Playing) return;
    // The end of play is not yet a result; the line waits until the save is confirmed.
    stage_ = Stage::WaitSave;
}

void AutoPlayHarness::WatchFrame() {
    const auto now = std::chrono::steady_clock::now();
    // This comes before the switch because the stage is already Done by now and would do nothing
    // there. Finish sets the flag only when a gate exists, so calling the gate needs no check.
    if (quitPending_) {
        // The run is over; it waits only for the gate, and gives up on it at the time-out.
        if (options_.quitGate() ||
            now - launched_ >= std::chrono::duration<double>(options_.timeoutSeconds)) {
            quitPending_ = false;
            Engine::Application::Quit();
        }
        return;
    }
    if (stage_ != Stage::Done &&
        now - launched_ >= std::chrono::duration<double>(options_.timeoutSeconds)) {
        Finish(kTimedOut, "no saved match after " + std::to_string(options_.timeoutSeconds) +
                              " s (see velmora.log in the data folder)");
        return;
    }
    switch (stage_) {
        case Stage::WaitMenu:
            if (options_.menuUsable && options_.menuUsable()) TapGameButton();
            break;
        case Stage::WaitScene:
            // The tap did not reach the button (still fading in): tap again.
            if (!gameLoading_) {
                auto* screen = Engine::World::FindObjectOfType<GameSelectionScreen>();
                const bool joining = screen && screen->IsJoining();
                if (joining) {
                    // Remembers that a join was seen, so that a later frame with no join and no
                    // loading can be told apart from a tap that never reached the button.
                    joinSent_ = true;
                } else if (joinSent_) {
                    Finish(kFailed,
                           "the first match was not joined: the server refused it or did not "
                           "answer (see velmora.log)");
                } else if (auto* tournaments =
                               Engine::World::FindObjectOfType<TournamentSelectionScreen>()) {
                    // Only a player still in the first run joins from the game button.
                    Finish(kFailed, "the tap opened the tournaments of " +
                                        (tournaments->SelectedGame()
                                             ? tournaments->SelectedGame()->GameName()
                                             : std::string("the game")) +
                                        ": this player is past its first match, which is the only "
                                        "one auto-play drives for now");
                } else if (Engine::Time::FrameCount() - lastTapFrame_ >= kRetapFrames) {
                    // Going back a stage instead of tapping here makes the menu prove again that
                    // it can take taps. A tap on frame 1000 is repeated from frame 1120 at the
                    // earliest.
                    stage_ = Stage::WaitMenu;
                }
            }
            break;
        case Stage::Playing:
            break;
        case Stage::WaitSave:
            // A save the backend could not take shows the connectivity popup: retry it.
            PressWhenShown("RetryButton");
            // Both tests are needed: the first shows that there are figures to read, which
            // ReportMatch relies on, and the second that the save went through.
            if (session_->LastSave() && session_->IsMatchSaved()) ReportMatch();
            break;
        case Stage::Leaving:
            PressWhenShown("RetryButton");
            // If the retry button was pressed just above, this call does nothing on the same
            // frame, since the two share one waiting time between taps.
            PressWhenShown("LeaderboardButton");
            // The limit is 1800 frames, half a minute at 60 frames a second. The match line is
            // already out by then, so the run still ends with 0.
            if (Engine::Time::FrameCount() - stageFrame_ >= kLeavingFrames) {
                Log::Warning("Auto-play: the menu did not come back after the match");
                Finish(0);
            }
            break;
        case Stage::Done:
            break;
    }
}

void AutoPlayHarness::TapGameButton() {
    auto* screen = Engine::World::FindObjectOfType<GameSelectionScreen>();
    if (!screen || screen->IsJoining()) return;
    for (const GameSelectionScreen::GameButton& entry : screen->GameButtons()) {
        if (!entry.game || !entry.button || entry.game->sceneReference != options_.game.sceneName)
            continue;
        // A button that is disabled or hidden ends the run at once, whereas one that is merely
        // covered is left for the next frame to try.
        if (!entry.button->IsInteractable() || !entry.button->GetGameObject().ActiveInHierarchy()) {
            Finish(kFailed, "the " + entry.game->GameName() + " button cannot be pressed");
            return;
        }
        if (Tap(*entry.button)) {
            Log::Info("Auto-play: tapped " + entry.game->GameName());
            lastTapFrame_ = Engine::Time::FrameCount();
            stage_ = Stage::WaitScene;
        }
        return;
    }
    Finish(kFailed, "the menu has no button for " + std::string(options_.game.name));
}

void AutoPlayHarness::PressWhenShown(std::string_view buttonName) {
    if (!injector_.IsIdle()) return;
    // The wait is shared with the menu taps, so a popup that takes a moment to close is not
    // pressed again on each frame.
    if (Engine::Time::FrameCount() - lastTapFrame_ < kRetapFrames) return;
    Engine::GameObject* object = Engine::GameObject::Find(buttonName);
    if (!object) return;
    auto* button = object->GetComponent<Engine::Button>();
    if (!button || !button->IsInteractable()) return;
    if (Tap(*button)) {
        Log::Info("Auto-play: pressed " + std::string(buttonName));
        lastTapFrame_ = Engine::Time::FrameCount();
    }
}

// A touch at the middle of the button, once nothing covers it (a player waits for a fading
// overlay to clear before tapping).
bool AutoPlayHarness::Tap(Engine::Button& button) {
    auto* rect = button.GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    const Engine::Rect local = rect->LocalRect();
    Engine::Vector2 middle =
        rect->CanvasPosition() +
        Engine::Vector2{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    const Engine::Vector2 at = Engine::UiSystem::Main().CanvasToScreen(*rect, middle);
    // The topmost element at that point must be the button or something inside it, such as its
    // label. An overlay gives another object, and the caller tries again later.
    Engine::GameObject* top = Engine::UiSystem::Main().RaycastTop(at);
    if (!top || (top != &button.GetGameObject() && !top->IsChildOf(button.GetGameObject())))
        return false;
    injector_.Tap(at);
    // True means the touch was queued, not that the button reacted, which is why the callers keep
    // a retap delay.
    return true;
}

void AutoPlayHarness::ReportMatch() {
    const auto& sent = *session_->LastSave();
    MatchFigures figures;
    figures.game = std::string(options_.game.name);
    figures.matchId = sent.matchId;
    // Without match data the seed stays at 0 and the line is still printed.
    if (const JoinMatch* joined = session_->MatchData(); joined && joined->match)
        figures.seed = joined->match->match_seed;
    figures.score = sent.totalScore;
    figures.duration = sent.gameDuration;
    // The count runs up to the confirmed save, so it includes frames spent waiting for it. A start
    // at frame 900 and a report at frame 7500 give 6600, while the duration comes from the save
    // itself.
    figures.frames = Engine::Time::FrameCount() - startFrame_;
    figures.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - matchStarted_)
                         .count();
    matchLine_ = FormatLine(figures);
    // endl flushes, so a program reading the output through a pipe gets the line before the game
    // has closed.
    std::cout << matchLine_ << std::endl;
    exitCode_ = 0;
    stage_ = Stage::Leaving;
    stageFrame_ = Engine::Time::FrameCount();
}

void AutoPlayHarness::Finish(int exitCode, const std::string& reason) {
    // The first outcome stands: a later call cannot change the exit code or print a second reason.
    if (stage_ == Stage::Done) return;
    stage_ = Stage::Done;
    exitCode_ = exitCode;
    if (!reason.empty()) std::cerr << "velmora: auto-play: " << reason << "\n";
    // Only a successful run waits for the gate; a failure or a time-out quits straight away. A
    // gate that already holds causes no delay.
    if (exitCode == 0 && options_.quitGate && !options_.quitGate()) {
        quitPending_ = true;
        return;
    }
    Engine::Application::Quit();
}

}  // namespace Velmora
