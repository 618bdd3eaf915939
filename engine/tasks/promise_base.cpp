#include "engine/tasks/promise_base.hpp"

#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine::Detail {
namespace {

struct CurrentOwner {
    LifetimeRef owner;
    std::uint64_t epoch = 0;
};

CurrentOwner& Current() {
    static CurrentOwner current;
    return current;
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

bool IsStop(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskStopped&) {
        return true;
    } catch (...) {
        return false;
    }
}

// An error nobody awaited or read would vanish with the frame: log it.
void ReportUnseenError(const PromiseBase& promise) {
    if (!promise.exception_ || promise.observed_ || IsStop(promise.exception_)) return;
    Log::Error("<color=red>Task failed: " + Describe(promise.exception_) + "</color>");
}

}  // namespace

PromiseBase::PromiseBase() {
    owner_ = Current().owner;
    ownerEpoch_ = Current().epoch;
}

PromiseBase& PromiseBase::Root() noexcept {
    PromiseBase* frame = this;
    while (frame->parent_) frame = frame->parent_;
    return *frame;
}

bool PromiseBase::MayResume() const noexcept {
    if (stopped_) return false;
    const LifetimeState* state = owner_.State();
    return state == nullptr || (state->alive && state->epoch == ownerEpoch_);
}

void PromiseBase::SetOwner(const LifetimeRef& owner) noexcept {
    owner_ = owner;
    ownerEpoch_ = owner.State() ? owner.State()->epoch : 0;
}

std::coroutine_handle<> FinishTask(PromiseBase& promise) noexcept {
    if (promise.continuation_) {
        // Handing back to the awaiter is a resume point too: if the owner ended while this
        // task ran, the awaiting frames are stopped rather than continued.
        if (promise.parent_) {
            PromiseBase& root = promise.parent_->Root();
            if (!root.MayResume()) {
                StopChain(root);  // may destroy this frame: touch nothing after it
                return std::noop_coroutine();
            }
        }
        return promise.continuation_;
    }
    if (promise.detached_) {
        ReportUnseenError(promise);
        promise.self_.destroy();
    }
    return std::noop_coroutine();
}

void ReleaseTask(PromiseBase& promise) noexcept {
    std::coroutine_handle<> frame = promise.self_;
    if (frame.done()) {
        ReportUnseenError(promise);
        frame.destroy();
    } else if (promise.continuation_ || promise.stopped_) {
        // Either the awaiting frame is being destroyed (so this part of its chain goes with
        // it) or the chain was stopped while this object held it.
        frame.destroy();
    } else {
        promise.detached_ = true;
    }
}

bool AwaitTask(PromiseBase& task, std::coroutine_handle<> awaiter, PromiseBase* awaiterPromise) {
    if (task.stopped_) return false;
    if (task.continuation_) throw std::logic_error("a Task is awaited twice at once");
    task.continuation_ = awaiter;
    task.parent_ = awaiterPromise;
    return true;
}

void ThrowIfFailed(PromiseBase& promise) {
    promise.observed_ = true;
    if (promise.stopped_) throw TaskStopped();
    if (promise.exception_) std::rethrow_exception(promise.exception_);
}

void StopChain(PromiseBase& root) noexcept {
    if (root.detached_) {
        root.self_.destroy();
    } else {
        root.stopped_ = true;
    }
}

OwnerScope::OwnerScope(const PromiseBase* root) noexcept
    : previousOwner_(Current().owner), previousEpoch_(Current().epoch) {
    Current().owner = root ? root->owner_ : LifetimeRef();
    Current().epoch = root ? root->ownerEpoch_ : 0;
}

OwnerScope::~OwnerScope() {
    Current().owner = std::move(previousOwner_);
    Current().epoch = previousEpoch_;
}

}  // namespace Velmora::Engine::Detail
