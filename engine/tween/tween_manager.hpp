#pragma once

#include <memory>

namespace Velmora::Engine {

class TweenCore;

// Owns and drives every tween. The frame loop calls Main().Update once per frame, after the
// coroutines and before late update. Tweens update in creation order, so of two tweens writing
// one value in the same frame the newer one's write stands. A tween created during an update
// starts with the next one; otherwise a tween's first update already counts that frame's time.
// Main thread only. Handles point into their manager: those of a manager made in a test must
// not outlive it (Main() lives as long as the process).
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Main();

    // Scaled tweens advance by scaledDt, real-time ones by unscaledDt.
    void Update(float scaledDt, float unscaledDt);

    // Kills (or completes) the top-level tweens and sequences with this target; returns how many.
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Top-level tweens and sequences still running or waiting.
    int ActiveCount() const;

    TweenCore& Core() { return *core_; }

  private:
    std::unique_ptr<TweenCore> core_;
};

}  // namespace Velmora::Engine
