/*
 * Settles a one-shot result and wakes the coroutine waiting on it. Fail and the last
 * RemoveProducer both end in CompleteLocked, which posts ResumeParked to the scheduler when a
 * waiter is registered. The mutex orders Park against completion, so a wait is either registered
 * before it or turned away.
 */
#include "engine/tasks/completion_state.hpp"

#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine::Detail {

bool CompletionStateBase::IsComplete() const {
    auto lock = Lock();
    return complete_;
}

bool CompletionStateBase::Fail(std::exception_ptr error) {
    // CompleteLocked takes a null error as success, so a failure needs a real one.
    if (!error)
        error = std::make_exception_ptr(std::invalid_argument("completed with a null error"));
    auto lock = Lock();
    if (complete_) return false;
    CompleteLocked(lock, std::move(error));
    return true;
}

void CompletionStateBase::CompleteLocked(std::unique_lock<std::mutex>& lock,
                                         std::exception_ptr error) {
    complete_ = true;
    error_ = std::move(error);
    const bool awaited = waiter_ != nullptr;
    lock.unlock();
    if (awaited) {
        Scheduler::Main().Post([self = shared_from_this()] { self->ResumeParked(); });
    }
}

void CompletionStateBase::ThrowIfFailedLocked() const {
    if (error_) std::rethrow_exception(error_);
}

bool CompletionStateBase::Park(Waiter& waiter, std::coroutine_handle<> handle,
                               PromiseBase* promise) {
    {
        auto lock = Lock();
        if (complete_) return false;
        if (waiter_) throw std::logic_error("a completion source is awaited twice at once");
        waiter.handle = handle;
        waiter.promise = promise;
        waiter_ = &waiter;
    }
    ParkWait(waiter);
    if (promise) promise->EndEagerPart();
    return true;
}

void CompletionStateBase::Unpark(Waiter& waiter) noexcept {
    {
        auto lock = Lock();
        // The check keeps a second awaiter, refused by Park, from clearing the first one's
        // registration.
        if (waiter_ == &waiter) waiter_ = nullptr;
    }
    waiter.Unlink();
}

void CompletionStateBase::ResumeParked() {
    Waiter* waiter = nullptr;
    {
        auto lock = Lock();
        waiter = std::exchange(waiter_, nullptr);
    }
    // Resumed outside the lock: the coroutine's Take locks this same non-recursive mutex.
    if (waiter) ResumeWait(*waiter);
}

void CompletionStateBase::RemoveProducer() noexcept {
    // fetch_sub returns the old count: with 2 producers the first removal sees 2 and leaves, the
    // second sees 1 and goes on to fail the wait.
    if (producers_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    auto lock = Lock();
    if (complete_) return;
    CompleteLocked(lock, std::make_exception_ptr(std::runtime_error(
                             "the operation was abandoned before it completed")));
}

}  // namespace Velmora::Engine::Detail
