/*
 * Answers queries on a load or unload through the state its handles share with SceneManager,
 * treating an empty handle as invalid and not done.
 */
#include "engine/core/scene_operation.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_operation_state.hpp"

namespace Velmora::Engine {

namespace {
const std::string kNoName;
}

// The lambda holds its own shared_ptr, so the state outlives the handle being awaited. An empty
// handle counts as finished, so awaiting it does not hang.
SceneOperationAwaiter::SceneOperationAwaiter(const SceneOperation& operation)
    : wait_([state = operation.State()] { return !state || state->done; }) {}

bool SceneOperation::IsValid() const {
    return state_ && state_->valid;
}

bool SceneOperation::IsDone() const {
    return state_ && state_->done;
}

Scene* SceneOperation::GetScene() const {
    if (!state_ || !state_->done || !state_->valid ||
        state_->kind != SceneOperationState::Kind::Load) {
        return nullptr;
    }
    // Searching by handle number instead of keeping a pointer means a removed scene yields
    // nullptr.
    for (Scene* scene : SceneManager::LoadedScenes()) {
        if (scene->Handle() == state_->sceneHandle) return scene;
    }
    return nullptr;
}

const std::string& SceneOperation::SceneName() const {
    return state_ ? state_->sceneName : kNoName;
}

int SceneOperation::Priority() const {
    return state_ ? state_->priority : 0;
}

void SceneOperation::OnCompleted(std::function<void()> callback) const {
    if (!state_ || !callback) return;
    if (state_->done) {
        callback();
    } else {
        state_->callbacks.push_back(std::move(callback));
    }
}

}  // namespace Velmora::Engine
