#pragma once

#include <optional>
#include <tuple>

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
// and presses then releases at a screen point along the best direction. It waits for
// open input, an idle board and each shot's landing before the next.
class BubbleBot : public Engine::Component {
  public:
    struct Plan {
        Engine::Vector2 screenPoint;
        double value = 0.0;
    };

    void SetScene(BubbleManager* manager, InputReader* input) {
        manager_ = manager;
        input_ = input;
    }
    int ShotCount() const { return shots_; }
    // Adds a bot to the running bubble game (its controller and input reader), or
    // returns nullptr when no bubble game runs. The auto-play harness calls it once
    // the game scene is ready.
    static BubbleBot* AttachToRunningGame();
    // The best shot for the cannon's bubble right now, or none.
    std::optional<Plan> ChooseShot() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class State { Idle, Released, Flying };
    void OnLanded(std::tuple<Bubble*, Bubble*> landed);
    bool CanAct() const;

    BubbleManager* manager_ = nullptr;
    InputReader* input_ = nullptr;
    Engine::InputInjector injector_;
    State state_ = State::Idle;
    Bubble* aimed_ = nullptr;
    int frames_ = 0;
    int shots_ = 0;
    int landings_ = 0;
    int landingsAtShot_ = 0;
};

}  // namespace Velmora::Bubble
