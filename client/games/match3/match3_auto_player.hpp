#pragma once

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora::Match3 {

class Match3Manager;
struct BotMove;

// Plays the board as a player would, through simulated touches only: it waits for the
// input to be open and the board to settle, chooses with Match3Bot (never a wrong swap,
// bonuses first) and swipes or taps the cells through the board camera. It idles when
// no swap is left, until the clock ends the match.
class Match3AutoPlayer : public Engine::Component {
  public:
    // Frames between the press and the release of a swipe (at least two).
    static constexpr int kSwipeFrames = 3;
    // Frames to wait after a gesture before the next one is judged.
    static constexpr int kFramesBetweenMoves = 2;

    // The scene's manager when none is set.
    void SetManager(Match3Manager* manager) { manager_ = manager; }
    int MoveCount() const { return moves_; }
    // Adds an auto-player to the running match-3 game (on its board manager's object), or
    // returns nullptr when no match-3 game runs; a game that has one keeps it. The
    // auto-play harness calls it once the game scene is ready.
    static Match3AutoPlayer* AttachToRunningGame();

    void Update() override;

  private:
    bool CanAct() const;
    void Perform(const BotMove& move);

    Match3Manager* manager_ = nullptr;
    Engine::InputInjector injector_;
    int wait_ = 0;
    int moves_ = 0;
};

}  // namespace Velmora::Match3
