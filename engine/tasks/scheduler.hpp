#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

// Resumes suspended coroutines on the main thread at fixed points of the frame. The engine
// loop feeds it the frame's times and calls the three phases in frame order.
//
// A coroutine spawned with an owner is destroyed instead of resumed once that owner has ended:
// its frames unwind, the destructors of its locals run and nothing after the await runs. The
// owner reaches every task the coroutine awaits, and every task started while it runs (also
// before its first suspension) unless that task is spawned on its own. The scheduler checks
// owners each time it visits a waiter, and when a task hands back to its awaiter.
class Scheduler {
  public:
    static Scheduler& Main();

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Called once at the start of each frame.
    void BeginFrame(double scaledTime, double unscaledTime, std::uint64_t frameCount);

    // After each physics step: resumes PhysicsStep() waiters registered before this call.
    void RunPhysicsStepWaiters();
    // After Update: next-frame, time and condition waiters, completions and posted calls, in
    // registration order. A wait never ends in the frame it began.
    void RunFrameWaiters();
    // After rendering: resumes EndOfFrame() waiters registered before this call.
    void RunEndOfFrameWaiters();

    // Runs `call` on the main thread at the next RunFrameWaiters. Safe from any thread.
    void Post(std::function<void()> call);

    // Lets `task` run on by itself. With an owner, it stops once the owner ends; without one
    // it runs to the end even if it was started inside an owned coroutine.
    void Spawn(Task<> task, LifetimeRef owner = {});
    // Destroys at once every suspended coroutine spawned with `owner`; one that is running
    // now stops at its next resume point. The owner stays alive for later spawns.
    void StopAll(const Lifetime& owner);

    // Destroys every waiting coroutine and drops posted calls (tests). The clocks stay.
    void Clear();

    double ScaledTime() const;
    double UnscaledTime() const;
    std::uint64_t FrameCount() const;
    // Coroutines and calls the scheduler is holding (diagnostics and tests).
    std::size_t PendingCount() const;

  private:
    Scheduler() = default;
};

}  // namespace Velmora::Engine
