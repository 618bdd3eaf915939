#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velmora::Engine {

class Scene;
struct SceneOperationState;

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

    const std::shared_ptr<SceneOperationState>& State() const { return state_; }

  private:
    std::shared_ptr<SceneOperationState> state_;
};

using SceneLoad = SceneOperation;
using SceneUnload = SceneOperation;

}  // namespace Velmora::Engine
