#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Velmora::Engine {

// Shared between a scene operation's handles and the SceneManager's queue.
struct SceneOperationState {
    enum class Kind { Load, Unload };

    Kind kind = Kind::Load;
    std::string sceneName;
    int buildIndex = -1;
    int priority = 0;
    std::uint64_t order = 0;
    std::uint64_t requestFrame = 0;
    // The scene built by a load, or the scene an unload removes.
    std::uint64_t sceneHandle = 0;
    bool done = false;
    // A load loses its validity when its scene starts unloading (or the load is cancelled).
    bool valid = true;
    std::vector<std::function<void()>> callbacks;
};

}  // namespace Velmora::Engine
