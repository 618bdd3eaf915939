#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Bubble {

class Bubble;
struct RaycastData;

// A holder at the bottom: the cannon or the next-bubble holder.
class BubbleContainer : public Engine::Component {
  public:
    float _rollSideDistance = 1.0f;
    int savedColor = -1;

    Bubble* ChargedBubble() const { return _chargedBubble; }
    void SetChargedBubble(Bubble* bubble);
    bool IsActivated() const { return _isActivated; }
    bool IsAnimating() const { return swap_.has_value(); }
    Engine::Vector2 Center() const;

    void Initiate(std::optional<std::vector<int>> forceBubbles = std::nullopt);
    // Replaces a held bubble that is not in flight by a newly spawned one.
    void ChangeColor();
    Bubble* SpawnBubble();
    void ResetRelaunch();
    void ResetContainer();
    void ToggleContainer(bool state) { _isActivated = state; }
    void ForceBubble(int bubbleID);
    // Colour of the held bubble; -1 when none or not a colour bubble.
    int GetColor() const;
    int GetLastColor() const { return savedColor; }
    // Moves the bubble from one point to dest over 0.3 s on a curve bulging to one side,
    // then parents it to dest and calls back. Refused while one runs.
    bool SwitchBall(Engine::Vector2 from, BubbleContainer& dest, Bubble& newBubble, bool rollRight,
                    std::function<void(Bubble&)> callback);

    void Update() override;

  protected:
    Bubble* _chargedBubble = nullptr;
    bool _isActivated = false;
    std::optional<std::vector<int>> _forceBubbles;
    int _forceBubbleID = -1;

  private:
    struct Swap {
        // Offsets from the destination's centre.
        Engine::Vector2 from;
        Engine::Vector2 control;
        BubbleContainer* dest;
        Bubble* bubble;
        float elapsed;
        std::function<void(Bubble&)> callback;
    };
    std::optional<Swap> swap_;
};

class SpawnContainer;

class CannonContainer : public BubbleContainer {
  public:
    void SetSpawn(SpawnContainer* spawn) { _spawnContainer = spawn; }
    bool CanLaunch() const { return _canLaunchBubble; }
    // Refused after OnEndGame, when inactive, empty, animating, or for a path that does
    // not end on a bubble or the ceiling with a free landing cell.
    bool LaunchBubble(const RaycastData& raycastData, Engine::Vector2 pos, Engine::Vector2 dir);
    void DesactivateLaunch() { _canLaunchBubble = false; }
    void AllowLaunch() { _canLaunchBubble = true; }
    Bubble* LastLaunchedBubble() const { return _lastLaunchedBubble; }

    void Awake() override;
    void Update() override;

  private:
    SpawnContainer* _spawnContainer = nullptr;
    Bubble* _lastLaunchedBubble = nullptr;
    bool _canLaunchBubble = true;
};

class SpawnContainer : public BubbleContainer {
  public:
    float spawnDelay = 0.5f;
    void SetCannon(CannonContainer* cannon) { _cannon = cannon; }
    void SpawnNextBubble();
    // The swap button: exchanges the two held bubbles when both hold one and neither
    // is animating.
    void SwitchBubble();
    void Update() override;

  private:
    CannonContainer* _cannon = nullptr;
};

// Replaces the watched holder's bubble when its colour leaves the board.
class ColorUpdate : public Engine::Component {
  public:
    void Watch(BubbleContainer* container) { _bubbleContainer = container; }
    void OnColorRemoved(int color);
    void Awake() override;

  private:
    BubbleContainer* _bubbleContainer = nullptr;
};

}  // namespace Velmora::Bubble
