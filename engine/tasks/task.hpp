#pragma once

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/tasks/promise_base.hpp"

namespace Velmora::Engine {

class Scheduler;
template <class T = void>
class Task;

namespace Detail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
        return FinishTask(handle.promise());
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromise : public PromiseBase {
  public:
    Task<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_value(T value) { value_.emplace(std::move(value)); }

    T& Value() {
        ThrowIfFailed(*this);
        return *value_;
    }
    T TakeValue() {
        ThrowIfFailed(*this);
        return std::move(*value_);
    }

  private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public PromiseBase {
  public:
    Task<void> get_return_object() noexcept;
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}

    void Value() { ThrowIfFailed(*this); }
    void TakeValue() { ThrowIfFailed(*this); }
};

template <class T>
class TaskAwaiter {
  public:
    explicit TaskAwaiter(std::coroutine_handle<TaskPromise<T>> task) noexcept : task_(task) {}

    bool await_ready() const {
        if (!task_) throw std::logic_error("awaited an empty Task");
        return task_.done();
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> awaiter) {
        return AwaitTask(task_.promise(), awaiter, PromiseOf(awaiter));
    }
    T await_resume() { return task_.promise().TakeValue(); }

  private:
    std::coroutine_handle<TaskPromise<T>> task_;
};

}  // namespace Detail

// An asynchronous operation as a coroutine. It starts at once: calling the coroutine runs it
// until its first suspension. Awaiting it resumes the awaiter when it ends (at once when it
// has ended) and rethrows its error there; the result is moved out to the awaiter.
// Dropping a Task that still runs lets it run on by itself; an error it then ends with is
// logged. Main thread only.
template <class T>
class Task {
  public:
    using promise_type = Detail::TaskPromise<T>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    bool IsDone() const noexcept { return handle_ && handle_.done(); }
    // The result of a finished task (rethrows its error); throws std::logic_error before that.
    decltype(auto) Result() {
        if (!IsDone()) throw std::logic_error("Task::Result called before the task finished");
        return handle_.promise().Value();
    }

    Detail::TaskAwaiter<T> operator co_await() noexcept { return Detail::TaskAwaiter<T>(handle_); }

  private:
    friend class Scheduler;
    friend class Detail::TaskPromise<T>;

    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}
    void Reset() noexcept {
        if (handle_) Detail::ReleaseTask(std::exchange(handle_, {}).promise());
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    self_ = handle;
    return Task<T>(handle);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    self_ = handle;
    return Task<void>(handle);
}

}  // namespace Detail
}  // namespace Velmora::Engine
