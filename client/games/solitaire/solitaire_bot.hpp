#pragma once

#include "client/games/solitaire/model/bot_planner.hpp"
#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/math/vector.hpp"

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

    void SetManager(SolitaireManager* manager) { manager_ = manager; }
    int ActionCount() const { return actions_; }

    // Screen points the bot aims at, from the logical card and pile rectangles.
    Engine::Vector2 CardPoint(int card) const;
    Engine::Vector2 PilePoint(int pile) const;

    void Update() override;

  private:
    bool CanAct() const;
    void Perform(const BotAction& action);

    SolitaireManager* manager_ = nullptr;
    BotPlanner planner_;
    Engine::InputInjector injector_;
    double nextActionAt_ = 0.0;
    int actions_ = 0;
};

}  // namespace Velmora::Solitaire
