#pragma once

#include <array>
#include <vector>

#include "client/games/bubble/bubble_flag.hpp"
#include "client/games/bubble/model/bubble_kind.hpp"
#include "client/games/bubble/model/grid_position.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class Body2D;
}

namespace Velmora::Bubble {

class BubbleLauncher;
struct RaycastData;

// One bubble object: its cell, its flags, the bubbles touching it and its body. The
// kinds derive from it (ColorBubble, and the specials of ExplosiveBubble).
class Bubble : public Engine::Component {
  public:
    using NeighbourArray = std::array<Bubble*, 6>;

    // Every bubble whose Root flag is set, in the order they got it.
    static const std::vector<Bubble*>& RootBubbles();

    virtual BubbleCell Cell() const = 0;
    bool IsSpecial() const { return Cell().IsSpecial(); }

    GridPosition GetGridPosition() const { return _gridPosition; }
    void SetGridPosition(GridPosition position) { _gridPosition = position; }
    BubbleFlag CurrentFlags() const { return _currentFlags; }
    // Keeps RootBubbles exact.
    void SetCurrentFlags(BubbleFlag flags);
    bool HasFlag(BubbleFlag flag) const { return (_currentFlags & flag) == flag; }
    void AddFlag(BubbleFlag flag) { SetCurrentFlags(_currentFlags | flag); }
    void ClearFlag(BubbleFlag flag) { SetCurrentFlags(_currentFlags & ~flag); }

    NeighbourArray Neighbours{};

    Engine::Body2D& Physics() const;
    BubbleLauncher* Launcher() const;
    bool IsLaunched() const;

    // Places the bubble on its cell of the board (Pinned, "Bubble" layer, trigger).
    virtual void InitiateBubble(GridPosition position);
    // Drops off the board: kicked up, then falls under gravity.
    virtual void Fall();
    // Pops: leaves the board, scales up and away, then goes back to its pool.
    virtual void DestroyBubble();
    void CommonDestroyTasks();
    void IgnoreRaycast();
    // Puts the object back in its pool at once (flags None).
    void Release();

    // The picture's own scale on top of the object's (idle pulses, colour changes).
    float PictureScale() const { return pictureScale_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Tweens the picture's scale; killed with the bubble's other tweens.
    Engine::TweenHandle TweenPictureScale(float end, float duration);
    void SetPictureScale(float scale) { pictureScale_ = scale; }
    // Stops every tween of the bubble (its transform and its picture).
    void KillTweens();

  private:
    void PlayPop();

    GridPosition _gridPosition{};
    BubbleFlag _currentFlags = BubbleFlag::None;
    bool inPool_ = false;
    float pictureScale_ = 1.0f;
};

}  // namespace Velmora::Bubble
