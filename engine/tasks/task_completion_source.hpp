#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/tasks/completion_state.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

namespace Detail {
template <class T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
    co_return co_await CompletionAwaiter<T>(std::move(state));
}
}  // namespace Detail

// A result that something else supplies later (an HTTP reply, a platform callback): a value
// or an error. One coroutine awaits it, directly or through GetTask(); it resumes on the main
// thread from the scheduler's frame phase, even when the source is completed on another thread.
// Copies share one result. If every copy is destroyed before a result is set, the awaiter
// gets an error instead of waiting for ever.
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : state_(std::make_shared<Detail::CompletionState<T>>()) {}
    TaskCompletionSource(const TaskCompletionSource& other) : state_(other.state_) {
        if (state_) state_->AddProducer();
    }
    TaskCompletionSource(TaskCompletionSource&& other) noexcept
        : state_(std::exchange(other.state_, nullptr)) {}
    TaskCompletionSource& operator=(TaskCompletionSource other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~TaskCompletionSource() {
        if (state_) state_->RemoveProducer();
    }

    // Each returns false when the source was already complete (the call changes nothing).
    template <class... Value>
    bool SetValue(Value&&... value) {
        return Shared().Succeed(std::forward<Value>(value)...);
    }
    bool SetException(std::exception_ptr error) { return Shared().Fail(std::move(error)); }
    template <class Error>
    bool SetError(Error error) {
        return SetException(std::make_exception_ptr(std::move(error)));
    }

    bool IsComplete() const { return Shared().IsComplete(); }

    // A task that ends with the result; it does not keep the source alive.
    Task<T> GetTask() const {
        Shared();
        return Detail::AwaitCompletion<T>(state_);
    }
    Detail::CompletionAwaiter<T> operator co_await() const {
        Shared();
        return Detail::CompletionAwaiter<T>(state_);
    }

  private:
    Detail::CompletionState<T>& Shared() const {
        if (!state_) throw std::logic_error("used a moved-from TaskCompletionSource");
        return *state_;
    }

    std::shared_ptr<Detail::CompletionState<T>> state_;
};

}  // namespace Velmora::Engine
