#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "engine/tasks/lifetime.hpp"

namespace Velmora::Engine {

// Thrown by awaiting a task that was stopped with its owner before it finished.
class TaskStopped : public std::runtime_error {
  public:
    TaskStopped() : std::runtime_error("the awaited task was stopped with its owner") {}
};

namespace Detail {

// The part of every task frame that does not depend on its result type.
//
// Frames awaiting one another form a chain; its root is the frame nobody awaits. The owner of
// a chain is the root's owner: set by Scheduler::Spawn, otherwise taken at creation from the
// chain the scheduler was resuming. A detached root owns its own frame (its Task was dropped
// or spawned); any other root belongs to the Task object that holds it.
class PromiseBase {
  public:
    PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    PromiseBase& Root() noexcept;
    // Whether this frame, taken as a root, may still be resumed.
    bool MayResume() const noexcept;
    void SetOwner(const LifetimeRef& owner) noexcept;

    std::coroutine_handle<> self_;
    std::coroutine_handle<> continuation_;
    PromiseBase* parent_ = nullptr;
    LifetimeRef owner_;
    std::uint64_t ownerEpoch_ = 0;
    std::exception_ptr exception_;
    bool detached_ = false;
    bool stopped_ = false;
    bool observed_ = false;
};

// The final step of a task: control goes to the awaiting frame, or a detached frame frees
// itself (logging an error nobody will see otherwise).
std::coroutine_handle<> FinishTask(PromiseBase& promise) noexcept;
// Called when the Task object holding the frame goes away.
void ReleaseTask(PromiseBase& promise) noexcept;
// co_await of a task; false when the awaiter must go on at once.
bool AwaitTask(PromiseBase& task, std::coroutine_handle<> awaiter, PromiseBase* awaiterPromise);
// Marks the outcome as seen; rethrows the task's error, or TaskStopped.
void ThrowIfFailed(PromiseBase& promise);

// Stops a chain at its root: a detached root is destroyed at once (its frames unwind);
// a root held by a Task object is marked stopped and freed with that object.
void StopChain(PromiseBase& root) noexcept;

// While alive, frames that start take the owner of `root` (the scheduler sets it while it
// resumes a chain; null means no owner).
class OwnerScope {
  public:
    explicit OwnerScope(const PromiseBase* root) noexcept;
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

  private:
    LifetimeRef previousOwner_;
    std::uint64_t previousEpoch_;
};

template <class P>
PromiseBase* PromiseOf(std::coroutine_handle<P> handle) noexcept {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return &handle.promise();
    } else {
        return nullptr;
    }
}

}  // namespace Detail
}  // namespace Velmora::Engine
