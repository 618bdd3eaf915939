#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/scene_operation.hpp"

namespace Velmora::Engine {

class Scene;

// Loaded scenes. Loads are additive and asynchronous: a load completes in the
// housekeeping of a later frame than the one it was asked in, one load per
// frame, higher priority first (ties in request order). Its builder runs then,
// and its objects wake and are enabled in hierarchy order. Unloads complete in
// the next frame's housekeeping: every object of the scene is disabled, then all
// are destroyed.
class SceneManager {
  public:
    // An invalid handle (and a logged error) for an unknown scene.
    static SceneLoad LoadAsync(std::string_view name, int priority = 0);
    static SceneLoad LoadAsync(int buildIndex, int priority = 0);

    // An invalid handle when there is nothing (left) to unload. Unloading a load
    // still in progress cancels it.
    static SceneUnload UnloadAsync(const SceneLoad& load);
    static SceneUnload UnloadAsync(Scene& scene);
    // The first loaded scene with that build index.
    static SceneUnload UnloadByBuildIndex(int buildIndex);

    // The active scene receives new root objects. When none was set (or it was
    // unloaded) it is the first loaded registered scene, else the first loaded
    // one; with no scene at all an untitled scene (build index -1) is made.
    static Scene& Active();
    // False for a scene that is not loaded.
    static bool SetActive(Scene& scene);

    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    // Loaded scenes in load order.
    static std::vector<Scene*> LoadedScenes();
    static std::size_t SceneCount();
    // Loads and unloads still in progress.
    static std::size_t PendingOperations();

    // Completes what is due this frame (the engine calls it in housekeeping).
    static void Update();
    // Destroys every scene at once, disabling all objects first (shutdown, tests).
    static void UnloadAllNow();

  private:
    static void BuildScene(SceneOperationState& load);
    static void RemoveScene(Scene& scene);
};

}  // namespace Velmora::Engine
