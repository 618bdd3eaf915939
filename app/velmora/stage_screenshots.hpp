#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/games/registry/game_module.hpp"

namespace Velmora {
class GameSO;
class GameSceneSO;
}  // namespace Velmora

namespace Velmora::Engine {
class Renderer;
}

namespace Velmora::App {

// `--screenshot-dir DIR`: one PNG at each stage a run passes, in order: the menu, the game's
// in-match pictures (20 s into the match unless the game asks for others), the final score,
// and the menu after the match; then, once each, the
// tournament list, the confirmation popup, the leaderboard after a match and the results
// screen, and with the collections the quest screen, the levels popup and the shop's free
// reward after its first press, each when it has been on screen for a moment. Each picture is taken
// after the frame's UI is drawn (TakeDue from the render hook).
class StageScreenshots {
  public:
    StageScreenshots(std::filesystem::path folder, std::function<bool()> menuUsable,
                     std::span<const MatchShot> matchShots = kMidMatchShots);
    ~StageScreenshots();
    StageScreenshots(const StageScreenshots&) = delete;
    StageScreenshots& operator=(const StageScreenshots&) = delete;

    // Called once a frame after drawing: writes the picture of a stage just reached.
    void TakeDue(Engine::Renderer& renderer);
    // TakeDue would write a picture this frame (asked before drawing, so only such frames
    // need to be drawn).
    bool IsDue() const;
    int Taken() const { return taken_; }
    // The pictures every auto-played run reaches are taken (the first run's stages and the
    // results screen).
    bool IsDone() const;

  private:
    enum class Stage { Menu, MidMatch, FinalScore, MenuAfterMatch, Done };

    // A screen pictured once, when it has been shown for a moment.
    struct ScreenShot {
        std::string name;
        std::function<bool()> shown;
        double shownSince = -1.0;
        bool taken = false;
        // Taken again at each new showing, so the picture is of the last one.
        bool retake = false;
        // How long it is shown before the picture; a tutorial's step may pass quickly.
        double settle = 0.6;
    };

    void OnStartGame(GameSO* game);
    void OnDisplayFinalScore();
    void OnSceneReady(GameSceneSO* scene);
    // The stage picture due now, if any, without moving on.
    std::optional<std::string> PendingName() const;
    std::optional<std::string> DueName();
    void TakeDueScreens(Engine::Renderer& renderer);
    void Save(Engine::Renderer& renderer, const std::string& name);

    std::filesystem::path folder_;
    std::function<bool()> menuUsable_;
    std::vector<MatchShot> matchShots_;
    std::size_t nextMatchShot_ = 0;
    Stage stage_ = Stage::Menu;
    double matchStart_ = 0.0;
    double finalScoreShown_ = -1.0;
    bool menuLeft_ = false;
    double sceneReadyAfterMatch_ = -1.0;
    // When the menu was first usable: its picture waits for the loading screen to fade out.
    mutable double menuUsableSince_ = -1.0;
    int taken_ = 0;
    std::vector<ScreenShot> screens_;
};

}  // namespace Velmora::App
