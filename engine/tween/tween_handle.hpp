#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.hpp"

namespace Velmora::Engine {

class Curve;
class TweenCore;

// What a tween does at the end of each loop but the last.
enum class LoopType {
    Restart,      // jump back to the start value and play again
    Incremental,  // play again from where the last loop ended, adding the same change
    Yoyo,         // play backwards, then forwards, and so on
};

// A weak reference to a running tween or sequence. Copying it is cheap; it never keeps the tween
// alive, and every call is safe (and does nothing) once the tween has completed or was killed.
// Setters return the handle so that a tween can be configured in one expression:
//   Tweens::Fade(get, set, 1, 0.3f).SetEase(Ease::OutBack, 4).SetUnscaled();
// Settings that shape the timeline (delay, loops, ease) belong before the first update.
// A tween appended to a sequence is driven by that sequence: its own Kill, Complete, Pause,
// Play and SetUnscaled are ignored, and kill by target passes it by.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Stops the tween where it is. With complete = true it first jumps to its end and runs its
    // completion, as Complete() does; otherwise the completion does not run.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop when it loops without end), runs every sequence
    // step and callback still ahead in order, then the completion, and ends the tween.
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Seconds played in the current loop, delay excluded; 0 for an inactive handle.
    float Elapsed() const;
    // Seconds of one loop; 0 for an inactive handle.
    float Duration() const;
    int CompletedLoops() const;

    TweenHandle& Pause();
    TweenHandle& Play();
    // Seconds to wait before the tween starts; its start value is read when the delay ends.
    TweenHandle& SetDelay(float seconds);
    // The default ease is OutQuad (a sequence's own default is Linear). `overshoot` shapes the
    // back eases.
    TweenHandle& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // A custom ease: the curve is sampled at t in [0, 1].
    TweenHandle& SetEase(const Curve& curve);
    // loops = -1 loops without end.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: counts real time (unaffected by the time scale); false: game time (the default).
    TweenHandle& SetUnscaled(bool unscaled = true);
    // The end value is an offset from the start value read when the tween starts.
    TweenHandle& SetRelative(bool relative = true);
    // Runs once, after the last update, when the tween completes (not when it is killed).
    TweenHandle& OnComplete(std::function<void()> callback);
    // Runs after every update that moved the tween.
    TweenHandle& OnUpdate(std::function<void()> callback);
    // Any address identifying what the tween animates, for Tweens::KillTarget.
    TweenHandle& SetTarget(const void* target);
    const void* Target() const;

    bool operator==(const TweenHandle&) const = default;

  protected:
    TweenHandle(TweenCore* core, std::uint32_t index, std::uint32_t generation)
        : core_(core), index_(index), generation_(generation) {}

    friend class TweenCore;
    friend class Sequence;

    TweenCore* core_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Velmora::Engine
