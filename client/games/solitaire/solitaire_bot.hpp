#pragma once

#include "client/games/solitaire/model/bot_planner.hpp"
#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Solitaire {

class SolitaireManager;

// Plays the solitaire scene as a player would, through simulated touches only: taps on
// the stock, single clicks on the empty stock area, drags of runs onto their targets. It
// reads the board, chooses with BotPlanner, and never presses the hint button.
class SolitaireBot : public Engine::Component {
  public:
    // Real seconds between two actions; above the click-count interval, so two clicks
    // on the empty stock never count as one double click.
    static constexpr double kActionSpacingSeconds = 0.4;
    static constexpr int kDragFrames = 6;

    // Adds a bot to the running solitaire game (beside its manager, under the board canvas),
    // or returns nullptr when no solitaire game runs; a game that has one keeps it. The
    // auto-play harness calls it once the game scene is ready.
    static SolitaireBot* AttachToRunningGame();

    void SetManager(SolitaireManager* manager) { manager_ = manager; }
    // In a match the bot starts with the clock (a countdown backdrop may take taps before
    // it); a scene without a clock lets it start as soon as the deal is ready.
    void SetWaitForClock(bool wait) { waitForClock_ = wait; }
    int ActionCount() const { return actions_; }

    // Screen points the bot aims at, from the logical card and pile rectangles.
    Engine::Vector2 CardPoint(int card) const;
    Engine::Vector2 PilePoint(int pile) const;

    void Awake() override;
    void Update() override;

    void OnStartTimer(GameSO*) { clockRunning_ = true; }
    void OnEndGame() { clockRunning_ = false; }

  private:
    bool CanAct() const;
    void Perform(const BotAction& action);
    // The planner learns only what the board shows was done: a gesture the UI did not
    // deliver (a popup over the board) is chosen again.
    void ConfirmPending();

    SolitaireManager* manager_ = nullptr;
    BotPlanner planner_;
    Engine::InputInjector injector_;
    BotAction pending_{};
    int pendingRefills_ = 0;
    double nextActionAt_ = 0.0;
    bool waitForClock_ = true;
    bool clockRunning_ = false;
    int actions_ = 0;
};

}  // namespace Velmora::Solitaire
