/*
 * Carries one result from its producers to one awaiting coroutine, under a single mutex. The base
 * holds the outcome, the registered waiter and the producer count; the templates add the value. An
 * awaiter asks IsComplete, registers through Park if it has to wait, and finally collects the
 * value or the error with Take. Whichever of success and failure comes first wins, and later
 * attempts return false.
 */
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/tasks/promise_base.hpp"
#include "engine/tasks/waiter.hpp"

namespace Velmora::Engine::Detail {

// The state a completion source shares with the one coroutine awaiting it. It may be
// completed from any thread; the awaiter always resumes on the main thread, through a call
// posted to the scheduler.
class CompletionStateBase : public std::enable_shared_from_this<CompletionStateBase> {
  public:
    CompletionStateBase() = default;
    CompletionStateBase(const CompletionStateBase&) = delete;
    CompletionStateBase& operator=(const CompletionStateBase&) = delete;
    virtual ~CompletionStateBase() = default;

    bool IsComplete() const;
    bool Fail(std::exception_ptr error);

    // Awaiting: false when already complete. Throws std::logic_error for a second awaiter.
    bool Park(Waiter& waiter, std::coroutine_handle<> handle, PromiseBase* promise);
    void Unpark(Waiter& waiter) noexcept;

    // Relaxed order is enough, as the increment publishes nothing. Call it while another producer
    // is still counted: a count that reached zero has already failed the wait.
    void AddProducer() noexcept { producers_.fetch_add(1, std::memory_order_relaxed); }
    // The last producer gone before completion fails the wait instead of leaving it hanging.
    void RemoveProducer() noexcept;

  protected:
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }
    bool IsCompleteLocked() const { return complete_; }
    // Expects the lock held and releases it, so callers must not touch guarded members afterwards.
    void CompleteLocked(std::unique_lock<std::mutex>& lock, std::exception_ptr error);
    void ThrowIfFailedLocked() const;

  private:
    void ResumeParked();

    mutable std::mutex mutex_;
    bool complete_ = false;
    std::exception_ptr error_;
    // Not owned: it points into the awaiting coroutine's CompletionAwaiter, whose destructor
    // clears it through Unpark.
    Waiter* waiter_ = nullptr;
    std::atomic<int> producers_{1};
};

template <class T>
class CompletionState : public CompletionStateBase {
  public:
    bool Succeed(T value) {
        auto lock = Lock();
        if (IsCompleteLocked()) return false;
        value_.emplace(std::move(value));
        CompleteLocked(lock, nullptr);
        return true;
    }
    T Take() {
        auto lock = Lock();
        ThrowIfFailedLocked();
        if (!value_) throw std::logic_error("the result of this completion was already taken");
        T value = std::move(*value_);
        // A moved-from optional still holds a value; the reset is what makes a second Take throw.
        value_.reset();
        return value;
    }

  private:
    std::optional<T> value_;
};

template <>
class CompletionState<void> : public CompletionStateBase {
  public:
    bool Succeed() {
        auto lock = Lock();
        if (IsCompleteLocked()) return false;
        CompleteLocked(lock, nullptr);
        return true;
    }
    void Take() {
        auto lock = Lock();
        ThrowIfFailedLocked();
    }
};

template <class T>
class CompletionAwaiter {
  public:
    explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state)
        : state_(std::move(state)), waiter_(WaitKind::Completion) {}
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
    // Runs also when a suspended frame is destroyed, so a ResumeParked already posted finds no
    // waiter and does nothing.
    ~CompletionAwaiter() { state_->Unpark(waiter_); }

    bool await_ready() const { return state_->IsComplete(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        // False resumes the coroutine at once, which covers a completion landing between
        // await_ready and here.
        return state_->Park(waiter_, handle, PromiseOf(handle));
    }
    T await_resume() { return state_->Take(); }

  private:
    std::shared_ptr<CompletionState<T>> state_;
    Waiter waiter_;
};

}  // namespace Velmora::Engine::Detail
