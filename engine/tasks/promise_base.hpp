#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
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

// Who a group of frames belongs to. Frames started while another frame runs share its cell,
// so an owner given later (Scheduler::Spawn) reaches the tasks it started before that.
struct OwnerCell {
    LifetimeRef owner;
    std::uint64_t epoch = 0;
};

// The part of every task frame that does not depend on its result type.
//
// Frames awaiting one another form a chain; its root is the frame nobody awaits, and the
// chain belongs to the root's owner cell. A detached root owns its own frame (its Task was
// dropped or spawned); any other root belongs to the Task object that holds it.
class PromiseBase {
  public:
    PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    PromiseBase& Root() noexcept;
    // Whether this frame, taken as a root, may still be resumed.
    bool MayResume() const noexcept;
    void SetOwner(const LifetimeRef& owner);
    // Called at the first suspension (or the end) of the part that runs before the caller
    // gets its Task back: frames started after that no longer join this frame's cell.
    void EndEagerPart() noexcept;

    std::coroutine_handle<> self_;
    std::coroutine_handle<> continuation_;
    PromiseBase* parent_ = nullptr;
    std::shared_ptr<OwnerCell> cell_;
    std::shared_ptr<OwnerCell> outerCell_;  // the running cell when this frame started
    std::exception_ptr exception_;
    bool ownsCell_ = false;
    bool eager_ = true;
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

// Forgets the running cell; the scheduler calls it at the start of a frame, outside any
// coroutine, so a frame whose eager part suspended on a foreign awaitable cannot leak its
// owner into tasks started later by plain code.
void ForgetRunningCell() noexcept;

// While alive, frames that start join the cell of `root` (the scheduler sets it while it
// resumes a chain; null means none).
class OwnerScope {
  public:
    explicit OwnerScope(const PromiseBase* root) noexcept;
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

  private:
    std::shared_ptr<OwnerCell> previous_;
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
