#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/awaitables.hpp"

namespace Velmora::Engine {

class Scene;
struct SceneOperationState;
class SceneOperation;

// Suspends a coroutine until the operation is done; it resumes in the frame after
// completion (at once when already done, or when the handle is invalid).
class SceneOperationAwaiter {
  public:
    explicit SceneOperationAwaiter(const SceneOperation& operation);
    bool await_ready() { return wait_.await_ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        wait_.await_suspend(handle);
    }
    void await_resume() { wait_.await_resume(); }

  private:
    SchedulerWait wait_;
};

// Handle of an asynchronous scene load (or unload). Copies share one operation.
// A default handle is invalid.
class SceneOperation {
  public:
    SceneOperation() = default;
    explicit SceneOperation(std::shared_ptr<SceneOperationState> state)
        : state_(std::move(state)) {}

    // For a load: it was accepted and its scene has not been unloaded (or begun
    // unloading) since. For an unload: it was accepted.
    bool IsValid() const;
    bool IsDone() const;
    // The loaded scene once the load is done and while it stays loaded; else nullptr.
    Scene* GetScene() const;
    const std::string& SceneName() const;
    int Priority() const;
    // Runs when the operation completes (at once if it already has). For a load it
    // runs after the scene's objects woke and were enabled.
    void OnCompleted(std::function<void()> callback) const;

    SceneOperationAwaiter operator co_await() const { return SceneOperationAwaiter(*this); }

    const std::shared_ptr<SceneOperationState>& State() const { return state_; }

  private:
    std::shared_ptr<SceneOperationState> state_;
};

using SceneLoad = SceneOperation;
using SceneUnload = SceneOperation;

}  // namespace Velmora::Engine
