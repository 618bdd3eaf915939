#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "client/games/bubble/model/board_model.hpp"
#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Bubble {

class Bubble;
class BubbleManager;
class InputReader;

// Plays the bubble game through simulated touches only: it sweeps aim angles, casts each
// with the game's own path rule to get the landing cell, values the landing on a board
// snapshot (pops, bubbles left hanging, specials; cells near the death zone are avoided)
// for the cannon's colour and for the next holder's, taps the swap button first when the
// next colour has the better shot, and presses then releases at a screen point along the
// best direction. It waits for open input, an idle board, a resting camera and each
// shot's landing before the next. In play the sweep is spread over a few frames (the board
// rests meanwhile), so no frame carries the whole search.
class BubbleBot : public Engine::Component {
  public:
    struct Plan {
        Engine::Vector2 screenPoint;
        double value = 0.0;
        // Tap the swap button first: the plan is for the next holder's colour.
        bool swapFirst = false;
    };

    void SetScene(BubbleManager* manager, InputReader* input) {
        manager_ = manager;
        input_ = input;
    }
    void SetSwapButton(Engine::GameObject* swapButton) { swapButton_ = swapButton; }
    int ShotCount() const { return shots_; }
    int SwapCount() const { return swaps_; }
    // Adds a bot to the running bubble game (its controller and input reader), or
    // returns nullptr when no bubble game runs. The auto-play harness calls it once
    // the game scene is ready.
    static BubbleBot* AttachToRunningGame();
    // The best shot right now, swapping first when the next colour does better; none
    // when no direction lands. allowSwap false plans for the cannon's bubble only.
    std::optional<Plan> ChooseShot(bool allowSwap = true) const;

    void Awake() override;
    void Update() override;

  private:
    enum class State { Idle, Aiming, Swapping, Released, Flying };
    struct Aim {
        Engine::Vector2 screenPoint;
        GridPosition cell;
        int legs;
    };
    // One landable aim per swept direction from `from` degrees, at most `count` directions,
    // with its landing cell; the next direction to sweep is returned.
    float SweepAims(float from, int count, std::vector<Aim>& aims) const;
    std::optional<Plan> PlanFrom(const std::vector<Aim>& aims, bool allowSwap) const;
    // One frame of the spread sweep; the plan once every direction is cast.
    std::optional<Plan> ContinueAiming();
    void Act(const Plan& plan);
    static std::optional<Plan> BestFor(const std::vector<Aim>& aims, const BoardModel& board,
                                       int color);
    std::optional<Engine::Vector2> SwapButtonPoint() const;
    void OnLanded(std::tuple<Bubble*, Bubble*> landed);
    bool CanAct() const;
    void Shoot(const Plan& plan);

    BubbleManager* manager_ = nullptr;
    InputReader* input_ = nullptr;
    Engine::InputInjector injector_;
    State state_ = State::Idle;
    Engine::GameObject* swapButton_ = nullptr;
    Bubble* aimed_ = nullptr;
    int frames_ = 0;
    int shots_ = 0;
    int swaps_ = 0;
    // After a swap the next decision shoots, so the two colours never ping-pong.
    bool swappedForShot_ = false;
    int landings_ = 0;
    int landingsAtShot_ = 0;
    // The spread sweep: the aims so far, the next direction, and the bubble they are for.
    std::vector<Aim> aims_;
    float nextAngle_ = 0.0f;
    const Bubble* aimingFor_ = nullptr;
};

}  // namespace Velmora::Bubble
