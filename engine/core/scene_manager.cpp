/*
 * Holds the scenes and two queues of pending operations in one shared state. LoadAsync and
 * UnloadAsync queue an operation stamped with the current frame and hand back a handle sharing it.
 * Update, run later, finishes the due unloads first and then builds at most one load, marking each
 * operation done and running its callbacks. Operations refer to scenes by numeric handle, so an
 * operation may outlive its scene, and a scene's loaded_ flag decides whether the lookups here
 * report it.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_operation_state.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

using OperationPtr = std::shared_ptr<SceneOperationState>;

// Handles start at 1, so 0 in activeHandle or in an operation's sceneHandle matches no scene.
struct ManagerState {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::uint64_t activeHandle = 0;
    std::uint64_t nextHandle = 1;
    std::uint64_t nextOrder = 1;
    std::vector<OperationPtr> loads;
    std::vector<OperationPtr> unloads;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

Scene* FindByHandle(std::uint64_t handle) {
    for (auto& scene : State().scenes) {
        if (scene->Handle() == handle) return scene.get();
    }
    return nullptr;
}

// done is set before any callback runs, so OnCompleted called from inside a callback runs its
// argument at once instead of adding to the list. The list is moved out first, so the loop walks a
// vector nothing else can reach. A std::exception from one callback is logged and the remaining
// ones still run.
void Complete(SceneOperationState& op) {
    op.done = true;
    auto callbacks = std::move(op.callbacks);
    op.callbacks.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& error) {
            Log::Error("Scene '" + op.sceneName + "' completion failed: " + error.what());
        }
    }
}

// Completed loads, kept until their scene unloads so their handles can be invalidated.
std::vector<OperationPtr>& LoadRecords() {
    static std::vector<OperationPtr> records;
    return records;
}

// Handles held by callers share these records, so clearing valid here is what makes their
// IsValid() return false, even after the record itself is dropped.
void ForgetLoadRecordsOf(std::uint64_t handle) {
    auto& records = LoadRecords();
    for (auto& record : records) {
        if (record->sceneHandle == handle) record->valid = false;
    }
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const OperationPtr& r) { return !r->valid; }),
                  records.end());
}

// The frame stamp is what Update compares against, so an operation requested in frame 10 is not
// due before frame 11.
OperationPtr NewOperation(SceneOperationState::Kind kind, std::string name, int buildIndex,
                          int priority) {
    auto op = std::make_shared<SceneOperationState>();
    op->kind = kind;
    op->sceneName = std::move(name);
    op->buildIndex = buildIndex;
    op->priority = priority;
    op->order = State().nextOrder++;
    op->requestFrame = Time::FrameCount();
    return op;
}

}  // namespace

// The scene joins the list before its builder runs but stays unloaded meanwhile, so GetSceneByName
// and the other lookups skip it until the builder returns. A builder that throws a std::exception
// is logged, and the scene still becomes loaded with whatever was built so far.
void SceneManager::BuildScene(SceneOperationState& op) {
    auto& s = State();
    auto scene = std::make_unique<Scene>(op.sceneName, op.buildIndex, s.nextHandle++);
    Scene& built = *scene;
    s.scenes.push_back(std::move(scene));
    op.sceneHandle = built.Handle();

    World::BeginBuild(&built);
    if (const SceneBuilder* builder = SceneRegistry::Find(op.sceneName)) {
        try {
            (*builder)(built);
        } catch (const std::exception& error) {
            Log::Error("Scene '" + op.sceneName + "' builder failed: " + error.what());
        }
    }
    // Set before EndBuild, so that code run from there already finds this scene as loaded.
    built.loaded_ = true;
    World::EndBuild(built.RootObjects());
}

// The handle is copied first because erasing the list entry frees the scene; the caller's
// reference is dead afterwards. The objects are destroyed while the Scene still exists.
void SceneManager::RemoveScene(Scene& scene) {
    auto& s = State();
    std::uint64_t handle = scene.Handle();
    scene.loaded_ = false;
    World::DestroySceneObjects(scene);
    s.scenes.erase(std::remove_if(s.scenes.begin(), s.scenes.end(),
                                  [handle](const auto& p) { return p->Handle() == handle; }),
                   s.scenes.end());
    if (s.activeHandle == handle) s.activeHandle = 0;
}

SceneLoad SceneManager::LoadAsync(std::string_view name, int priority) {
    auto index = SceneRegistry::BuildIndexOf(name);
    if (!index) {
        Log::Error("LoadAsync: no scene named '" + std::string(name) + "'");
        return {};
    }
    auto op = NewOperation(SceneOperationState::Kind::Load, std::string(name), *index, priority);
    State().loads.push_back(op);
    return SceneLoad(op);
}

// Turns the index into a name and queues through the overload above.
SceneLoad SceneManager::LoadAsync(int buildIndex, int priority) {
    const std::string* name = SceneRegistry::NameAt(buildIndex);
    if (!name) {
        Log::Error("LoadAsync: no scene with build index " + std::to_string(buildIndex));
        return {};
    }
    return LoadAsync(*name, priority);
}

SceneUnload SceneManager::UnloadAsync(const SceneLoad& load) {
    const auto& op = load.State();
    if (!op || !op->valid || op->kind != SceneOperationState::Kind::Load) return {};
    if (!op->done) {
        // Still queued: the load is dropped and never builds its scene.
        op->valid = false;
        auto& loads = State().loads;
        loads.erase(std::remove(loads.begin(), loads.end(), op), loads.end());
        // This unload keeps sceneHandle 0, so Update finds no scene to remove and just completes
        // it.
        auto unload = NewOperation(SceneOperationState::Kind::Unload, op->sceneName, op->buildIndex,
                                   op->priority);
        State().unloads.push_back(unload);
        return SceneUnload(unload);
    }
    Scene* scene = FindByHandle(op->sceneHandle);
    if (!scene) return {};
    return UnloadAsync(*scene);
}

// Clearing loaded_ at once hides the scene from lookups and makes a second request return an empty
// handle. The scene and its objects stay in place until Update processes the queued unload.
SceneUnload SceneManager::UnloadAsync(Scene& scene) {
    if (!scene.loaded_) return {};
    scene.loaded_ = false;
    ForgetLoadRecordsOf(scene.Handle());
    auto unload =
        NewOperation(SceneOperationState::Kind::Unload, scene.Name(), scene.BuildIndex(), 0);
    unload->sceneHandle = scene.Handle();
    State().unloads.push_back(unload);
    return SceneUnload(unload);
}

SceneUnload SceneManager::UnloadByBuildIndex(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) return {};
    return UnloadAsync(*scene);
}

// An active scene that has begun unloading is passed over here even though its handle is still
// stored. The fallback choice is not stored as active, so it is worked out again on each call.
Scene& SceneManager::Active() {
    auto& s = State();
    if (Scene* active = FindByHandle(s.activeHandle); active && active->loaded_) return *active;
    // A registered scene is preferred over the stand-in made for loose objects.
    for (auto& scene : s.scenes) {
        if (scene->loaded_ && scene->BuildIndex() >= 0) return *scene;
    }
    for (auto& scene : s.scenes) {
        if (scene->loaded_) return *scene;
    }
    auto untitled = std::make_unique<Scene>("Untitled", -1, s.nextHandle++);
    untitled->loaded_ = true;
    s.scenes.push_back(std::move(untitled));
    return *s.scenes.back();
}

bool SceneManager::SetActive(Scene& scene) {
    if (!scene.loaded_ || !FindByHandle(scene.Handle())) return false;
    State().activeHandle = scene.Handle();
    return true;
}

// With several loaded scenes of the same name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : State().scenes) {
        if (scene->loaded_ && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& scene : State().scenes) {
        if (scene->loaded_ && scene->BuildIndex() == buildIndex) return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> loaded;
    for (auto& scene : State().scenes) {
        if (scene->loaded_) loaded.push_back(scene.get());
    }
    return loaded;
}

std::size_t SceneManager::SceneCount() {
    return LoadedScenes().size();
}

std::size_t SceneManager::PendingOperations() {
    const auto& s = State();
    return s.loads.size() + s.unloads.size();
}

// Unloads are handled before the load, so a scene built in this call never coexists with one whose
// unload was due.
void SceneManager::Update() {
    auto& s = State();
    std::uint64_t frame = Time::FrameCount();

    std::vector<OperationPtr> dueUnloads;
    std::vector<OperationPtr> later;
    // The queue is split before any work is done, because completion callbacks may request further
    // unloads. Those land in s.unloads for a later frame without disturbing the loop over
    // dueUnloads.
    for (auto& op : s.unloads) (op->requestFrame < frame ? dueUnloads : later).push_back(op);
    s.unloads = std::move(later);
    for (auto& op : dueUnloads) {
        if (Scene* scene = FindByHandle(op->sceneHandle)) RemoveScene(*scene);
        Complete(*op);
    }

    auto next = s.loads.end();
    for (auto it = s.loads.begin(); it != s.loads.end(); ++it) {
        if ((*it)->requestFrame >= frame) continue;
        // The strict comparison keeps the earliest request on a tie: with priorities 0, 5, 5 in
        // the queue, the second entry is chosen.
        if (next == s.loads.end() || (*it)->priority > (*next)->priority) next = it;
    }
    if (next == s.loads.end()) return;
    // The operation is copied out and erased before building, since a builder that calls LoadAsync
    // appends to s.loads and could invalidate the iterator.
    OperationPtr op = *next;
    s.loads.erase(next);
    BuildScene(*op);
    // Recorded before Complete, so a callback that unloads the new scene can already invalidate
    // this load.
    LoadRecords().push_back(op);
    Complete(*op);
}

// Works without waiting for the next frame. It includes scenes already unloading, since the list
// is taken unfiltered, and completes their pending unloads once the scenes are gone.
void SceneManager::UnloadAllNow() {
    auto& s = State();
    // Every object is disabled before any is destroyed, across all scenes.
    std::vector<Scene*> scenes;
    for (auto& scene : s.scenes) scenes.push_back(scene.get());
    for (Scene* scene : scenes) {
        scene->loaded_ = false;
        ForgetLoadRecordsOf(scene->Handle());
    }
    World::DestroySceneObjects(scenes);
    s.scenes.clear();
    s.activeHandle = 0;
    for (auto& op : s.loads) op->valid = false;
    s.loads.clear();
    for (auto& op : s.unloads) Complete(*op);
    s.unloads.clear();
}

}  // namespace Velmora::Engine
