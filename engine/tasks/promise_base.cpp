#include "engine/tasks/promise_base.hpp"

#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine::Detail {
namespace {

// The cell of the frame running now: the chain being resumed, or a frame's eager part.
std::shared_ptr<OwnerCell>& Running() {
    static std::shared_ptr<OwnerCell> running;
    return running;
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

PromiseBase::PromiseBase() : cell_(Running()), outerCell_(Running()) {
    if (!cell_) {
        cell_ = std::make_shared<OwnerCell>();
        ownsCell_ = true;
    }
    Running() = cell_;
}

void PromiseBase::EndEagerPart() noexcept {
    if (!eager_) return;
    eager_ = false;
    Running() = std::move(outerCell_);
}

PromiseBase& PromiseBase::Root() noexcept {
    PromiseBase* frame = this;
    while (frame->parent_) frame = frame->parent_;
    return *frame;
}

bool PromiseBase::MayResume() const noexcept {
    if (stopped_) return false;
    const LifetimeState* state = cell_->owner.State();
    return state == nullptr || (state->alive && state->epoch == cell_->epoch);
}

void PromiseBase::SetOwner(const LifetimeRef& owner) {
    // A cell shared with the frame that started this one stays with that frame's owner.
    if (!ownsCell_) {
        cell_ = std::make_shared<OwnerCell>();
        ownsCell_ = true;
    }
    cell_->owner = owner;
    cell_->epoch = owner.State() ? owner.State()->epoch : 0;
}

std::coroutine_handle<> FinishTask(PromiseBase& promise) noexcept {
    promise.EndEagerPart();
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
    } else if (promise.continuation_ || !promise.MayResume()) {
        // The awaiting frame is being destroyed (so this part of its chain goes with it), or
        // the owner is gone and the frame would only be destroyed at its next resume point.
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
    if (awaiterPromise) awaiterPromise->EndEagerPart();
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

void ForgetRunningCell() noexcept {
    Running().reset();
}

OwnerScope::OwnerScope(const PromiseBase* root) noexcept : previous_(std::move(Running())) {
    if (root) Running() = root->cell_;
}

OwnerScope::~OwnerScope() {
    Running() = std::move(previous_);
}

}  // namespace Velmora::Engine::Detail
