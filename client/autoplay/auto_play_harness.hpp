#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/autoplay/meta_flows.hpp"
#include "client/autoplay/tournament_choice.hpp"
#include "client/autoplay/ui_tapper.hpp"
#include "client/backend/records/game.hpp"

namespace Velmora {
namespace Engine {
class Engine;
}  // namespace Engine

class Account;
class GameRegistry;
class GameSceneSO;
class GameSO;
class GameSelectionScreen;
class RecordingMatchSession;
class ResultsScreen;
class TournamentSelectionScreen;

// A game the harness can play: its command-line name, the scene its button loads, and what
// adds the game's bot once that scene is ready (nothing for a game without a bot).
struct AutoPlayGame {
    std::string_view name;
    std::string_view sceneName;
    void (*attachBot)() = nullptr;
};

struct AutoPlayOptions {
    AutoPlayGame game;
    // The menu can take taps (startup is done and the loading screen is gone).
    std::function<bool()> menuUsable;
    // Wall-clock seconds before the run gives up with kTimedOut.
    double timeoutSeconds = 600.0;
    // Matches to play: the free first match on a new player, tournaments after it.
    int matches = 1;
    // The template (by name) to enter; absent: TournamentChoice's default.
    std::optional<std::string> tournament;
    // Each game's tutorial is played to its end, or left through its skip button. The menu
    // tutorials have no skip: both play them.
    bool skipGameTutorials = false;
    // When set, a finished run quits only once this holds (e.g. a last screenshot is taken).
    std::function<bool()> quitGate;
    // Collections after the prizes.
    MetaFlowOptions collections;
};

// Plays matches from the menu as a player would: it waits for the menu, taps the game's
// button (the first match of a new player) or a tournament card and the popups of its entry
// (the confirmation, the first premium entry, an advert when the balance is short), lets the
// game's bot play once the scene is ready, presses the final screen's buttons, retries a
// connectivity popup and leaves the leaderboard. A menu tutorial is obeyed before anything
// else: its taps and framed buttons, and the entry a framed card leads into, which is played
// even past the matches asked for. Once every match is played it collects the
// prizes from the results screen, reopening it every few seconds until each match is over,
// and prints one JSON line per match on stdout. It never calls game code to play.
class AutoPlayHarness {
  public:
    static constexpr int kFailed = 1;
    static constexpr int kTimedOut = 3;

    // The game of the registry with that command-line name.
    static std::optional<AutoPlayGame> FindGame(std::string_view name, const GameRegistry& games);

    AutoPlayHarness();
    ~AutoPlayHarness();
    AutoPlayHarness(const AutoPlayHarness&) = delete;
    AutoPlayHarness& operator=(const AutoPlayHarness&) = delete;

    // Hooks the harness into the engine's frames and the match bus.
    void Install(Engine::Engine& engine, AutoPlayOptions options);
    // 0 once every match line was printed, else kTimedOut or kFailed.
    int ExitCode() const { return exitCode_; }
    // The run ended on the harness's own terms (the lines printed, or a failure told).
    bool IsSettled() const { return stage_ == Stage::Done; }
    // The lines printed so far: one per match as it settles, the unsettled ones at the end.
    const std::vector<std::string>& MatchLines() const { return lines_; }

    // {"game":…,"match_id":…,"seed":…,"score":…,"duration":…,"frames":…,"wall_ms":…,
    //  "template":…,"fee":{"soft":…,"hard":…,"advert":…},"rank":…,
    //  "prize":{"soft":…,"hard":…},"balance":{"soft":…,"hard":…},"tutorial":…}
    struct MatchFigures {
        std::string game;
        int matchId = 0;
        int seed = 0;
        int score = 0;
        float duration = 0;
        std::uint64_t frames = 0;
        long long wallMs = 0;
        std::string templateName;
        TournamentChoice::Fee fee;
        // Known once the results list shows the match over.
        std::optional<int> rank;
        float prizeSoft = 0;
        float prizeHard = 0;
        bool settled = false;
        // The balance right after the match's prize, or after its fee while it is unsettled.
        float balanceSoft = 0;
        float balanceHard = 0;
        // Account updates seen when its collect button was tapped, and when: the line waits
        // (a few seconds at most) for the update that brings the prize.
        std::optional<int> collectedAtUpdate;
        std::chrono::steady_clock::time_point collectedAt;
        bool printed = false;
        // The game's tutorial before the match: "played", "skipped", or none.
        std::optional<std::string> tutorial;
    };
    static std::string FormatLine(const MatchFigures& figures);

    // Bus handlers.
    void OnSceneReady(GameSceneSO* scene);
    void OnLoadGame(GameSceneSO* scene, bool showLoading);
    void OnStartGame(GameSO* game);
    void OnStartTutorial(GameSO* game);
    void OnEndGame();
    void OnAccountUpdated(Account* account);

  private:
    enum class Stage {
        WaitMenu,
        Entering,
        WaitScene,
        Playing,
        WaitSave,
        Leaving,
        Collecting,
        Collections,
        Done
    };

    void WatchFrame();
    bool InMenu() const;
    bool PlayMenuTutorial();
    void PlayGameTutorial();
    void WaitForMenu();
    bool IsLedIntoEntry() const;
    void BeginEntry();
    void Enter();
    bool AnswerEntryPopups();
    void EnterFromGameList(GameSelectionScreen& games);
    void EnterFromTournamentList(TournamentSelectionScreen& tournaments);
    void Leave();
    void Collect();
    void CollectFrom(ResultsScreen& results);
    bool OpenNavigation(std::string_view iconName);
    void ReportMatch();
    void PrintLine(MatchFigures& match);
    void PrintLines();
    void RecordBalance(MatchFigures& match) const;
    void Finish(int exitCode, const std::string& reason = {});

    AutoPlayOptions options_;
    std::shared_ptr<RecordingMatchSession> session_;
    UiTapper tapper_;
    Stage stage_ = Stage::WaitMenu;
    std::chrono::steady_clock::time_point launched_;
    std::chrono::steady_clock::time_point matchStarted_;
    std::chrono::steady_clock::time_point resultsOpened_;
    double menuSince_ = -1.0;
    std::uint64_t startFrame_ = 0;
    std::chrono::steady_clock::time_point leavingSince_;
    bool gameLoading_ = false;
    bool firstMatchJoinSeen_ = false;
    bool tournamentJoinSeen_ = false;
    bool paidByAdvert_ = false;
    // The game's tutorial of the match being played: "played" or "skipped" once it showed.
    std::optional<std::string> gameTutorial_;
    bool gameTutorialPlayer_ = false;
    ::Velmora::Ref<Tournament> chosen_;
    std::vector<MatchFigures> played_;
    int accountUpdates_ = 0;
    MetaFlows collections_{tapper_, accountUpdates_};
    std::vector<std::string> lines_;
    int exitCode_ = kFailed;
    bool quitPending_ = false;
};

}  // namespace Velmora
