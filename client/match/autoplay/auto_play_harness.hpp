#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_injector.hpp"

namespace Velmora {
namespace Engine {
class Button;
class Engine;
}  // namespace Engine

class GameSceneSO;
class GameSO;
class RecordingMatchSession;

// A game the harness can play: its command-line name and the scene its button loads.
struct AutoPlayGame {
    std::string_view name;
    std::string_view sceneName;
};

struct AutoPlayOptions {
    AutoPlayGame game;
    // The menu can take taps (startup is done and the loading screen is gone).
    std::function<bool()> menuUsable;
    // Adds the game's bot once its scene is ready; a game whose scene brings its own bot
    // passes nothing.
    std::function<void()> attachBot;
    // Wall-clock seconds before the run gives up with kTimedOut.
    double timeoutSeconds = 600.0;
    // When set, a finished run quits only once this holds (e.g. a last screenshot is taken).
    std::function<bool()> quitGate;
};

// Plays one match from the menu as a player would: it waits for the menu, taps the game's
// button through the input queue, lets the game's bot play once the scene is ready,
// presses the final screen's buttons and retries a connectivity popup, and prints one JSON
// line per completed save on stdout. It never calls game code to play.
class AutoPlayHarness {
  public:
    static constexpr int kFailed = 1;
    static constexpr int kTimedOut = 3;

    // The games by command-line name: match3, solitaire, bubble, runner.
    static std::optional<AutoPlayGame> FindGame(std::string_view name);

    AutoPlayHarness();
    ~AutoPlayHarness();
    AutoPlayHarness(const AutoPlayHarness&) = delete;
    AutoPlayHarness& operator=(const AutoPlayHarness&) = delete;

    // Hooks the harness into the engine's frames and the match bus.
    void Install(Engine::Engine& engine, AutoPlayOptions options);
    // 0 once the match line was printed, else kTimedOut or kFailed.
    int ExitCode() const { return exitCode_; }
    // The run ended on the harness's own terms (the match line printed, or a failure told).
    bool IsSettled() const { return stage_ == Stage::Done || !matchLine_.empty(); }
    // The line printed for the match (empty until then).
    const std::string& MatchLine() const { return matchLine_; }

    // {"game":…,"match_id":…,"seed":…,"score":…,"duration":…,"frames":…,"wall_ms":…}
    struct MatchFigures {
        std::string game;
        int matchId = 0;
        int seed = 0;
        int score = 0;
        float duration = 0;
        std::uint64_t frames = 0;
        long long wallMs = 0;
    };
    static std::string FormatLine(const MatchFigures& figures);

    // Bus handlers.
    void OnSceneReady(GameSceneSO* scene);
    void OnLoadGame(GameSceneSO* scene, bool showLoading);
    void OnStartGame(GameSO* game);
    void OnEndGame();

  private:
    enum class Stage { WaitMenu, WaitScene, Playing, WaitSave, Leaving, Done };

    void WatchFrame();
    void TapGameButton();
    void PressWhenShown(std::string_view buttonName);
    bool Tap(Engine::Button& button);
    void Finish(int exitCode, const std::string& reason = {});
    void ReportMatch();

    AutoPlayOptions options_;
    std::shared_ptr<RecordingMatchSession> session_;
    Engine::InputInjector injector_;
    Stage stage_ = Stage::WaitMenu;
    std::chrono::steady_clock::time_point launched_;
    std::chrono::steady_clock::time_point matchStarted_;
    std::uint64_t startFrame_ = 0;
    std::uint64_t stageFrame_ = 0;
    std::uint64_t lastTapFrame_ = 0;
    bool gameLoading_ = false;
    bool joinSent_ = false;
    std::string matchLine_;
    int exitCode_ = kFailed;
    bool quitPending_ = false;
};

}  // namespace Velmora
