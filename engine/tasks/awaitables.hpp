#pragma once

#include <coroutine>
#include <functional>

#include "engine/tasks/promise_base.hpp"
#include "engine/tasks/waiter.hpp"

namespace Velmora::Engine {

// A wait that the main scheduler ends. It is linked into the scheduler while its coroutine
// is suspended, so it can be neither copied nor moved; await it where it is made.
class SchedulerWait {
  public:
    SchedulerWait(Detail::WaitKind kind, double seconds);
    explicit SchedulerWait(std::function<bool()> condition);
    SchedulerWait(const SchedulerWait&) = delete;
    SchedulerWait& operator=(const SchedulerWait&) = delete;

    bool await_ready();
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        Suspend(handle, Detail::PromiseOf(handle));
    }
    void await_resume();

  private:
    void Suspend(std::coroutine_handle<> handle, Detail::PromiseBase* promise);

    Detail::Waiter waiter_;
    double seconds_ = 0.0;
};

// Resumes in the next frame's RunFrameWaiters.
SchedulerWait NextFrame();
// Resumes in this frame's RunEndOfFrameWaiters (the next one when awaited during that phase).
SchedulerWait EndOfFrame();
// Resumes after the next physics step.
SchedulerWait PhysicsStep();
// Scaled game time: stands still at time scale 0. Resumes on the first frame at or after
// expiry, never in the frame it began.
SchedulerWait Seconds(double seconds);
// Unscaled engine time, which the time scale does not slow.
SchedulerWait RealSeconds(double seconds);
// The OS steady clock, for waits that face the network or a person.
SchedulerWait MonotonicSeconds(double seconds);
// Goes on at once when `condition` already holds; otherwise checks it once per frame from
// the next frame on. An exception from the condition is rethrown in the awaiting coroutine.
// GCC 12 destroys a lambda temporary inside a co_await expression twice: when the condition
// captures values with destructors (strings, smart pointers), name the lambda first and pass
// it in (`auto ready = [p] {...}; co_await Until(ready);`). Captures of `this` or by
// reference are unaffected.
SchedulerWait Until(std::function<bool()> condition);

}  // namespace Velmora::Engine
