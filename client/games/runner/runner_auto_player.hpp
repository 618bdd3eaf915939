#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Runner {

class PlayerController;
class TrackManager;

// Plays the runner through simulated swipes once the runner may move, until the end.
// It perceives the unbent world with physics queries per lane and decides from the time
// to contact at the track's speed: jumps low obstacles and gaps, slides under bars and
// into bumpers, changes lane before walls, and steers to coins and bonuses.
class RunnerAutoPlayer : public Engine::Component {
  public:
    RunnerAutoPlayer(PlayerController* player, TrackManager* track)
        : player_(player), track_(track) {}

    // Adds the bot to the running runner scene (once); nullptr when none runs.
    static RunnerAutoPlayer* AttachToRunningGame();

    void Awake() override;
    void Update() override;

    int Gestures() const { return gestures_; }

  private:
    enum class Move { Left, Right, Jump, Slide };
    struct Thing {
        float distance;  // from the runner's front to the thing's near face
        float bottom;
        float top;
        int layer;
    };
    std::optional<Thing> NearestAhead(int lane, float range, std::uint32_t mask) const;
    bool LaneFree(int lane, float range) const;
    bool GroundAhead(int lane, float distance) const;
    int Attraction(int lane, float range) const;
    std::optional<Move> Decide() const;
    void Send(Move move);
    void OnMoveable() { moveable_ = true; }
    void OnEnd() { moveable_ = false; }

    PlayerController* player_;
    TrackManager* track_;
    Engine::InputInjector injector_;
    bool moveable_ = false;
    int cooldown_ = 0;
    int gestures_ = 0;
};

}  // namespace Velmora::Runner
