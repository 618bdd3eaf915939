#pragma once

#include <functional>

#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {

// A timeline of tweens and callbacks, itself a tween (loops, delay, ease, time base, kill and
// complete work on the whole). Build it before its first update; steps added later are ignored.
// Set a step's duration, delay and loops before adding it: its place is fixed when it is added.
// An endless step plays once; Incremental loops of a whole sequence replay like Restart.
// Every step and callback whose time has passed runs in the same update, in time order (steps
// at the same time in the order they were added), so short gaps are never lost to a long frame.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    // Starts when everything added so far has finished.
    Sequence& Append(TweenHandle tween);
    // Starts together with the tween added before it.
    Sequence& Join(TweenHandle tween);
    // Starts at `time` seconds into the sequence.
    Sequence& Insert(float time, TweenHandle tween);
    // Lengthens the sequence by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    // Runs when everything added so far has finished.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

  private:
    friend class TweenCore;
    using TweenHandle::TweenHandle;
};

}  // namespace Velmora::Engine
