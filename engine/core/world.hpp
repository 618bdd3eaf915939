#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class Component;
class Scene;

// The set of live objects and components, and the operations on them that are
// not tied to one object: instantiation from prefabs, deferred destruction, and
// the per-frame passes the engine loop runs.
class World {
  public:
    // A copy of the named prefab (PrefabRegistry), named exactly like it. Every
    // component of the new hierarchy wakes and is enabled inside this call, in
    // hierarchy order (if the copy is active). nullptr (and a logged error) for an
    // unknown prefab.
    static GameObject* Instantiate(std::string_view prefab, GameObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    static GameObject* Instantiate(std::string_view prefab, Vector3 position, Quaternion rotation,
                                   GameObject* parent = nullptr);

    // Destruction is deferred to the end of the frame: then the object's hierarchy
    // (or the component) is disabled first, then destroyed, and gone. Destroying
    // twice is harmless.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    // Runs every pending destruction now (the engine does this once a frame).
    static void FlushDestroys();

    // The first component of type T on any object active in the hierarchy.
    template <class T>
    static T* FindObjectOfType() {
        for (Component* c : LiveComponents()) {
            if (auto* typed = dynamic_cast<T*>(c)) {
                if (typed->GetGameObject().ActiveInHierarchy()) return typed;
            }
        }
        return nullptr;
    }
    // Live (not yet destroyed) components, in creation order.
    static std::vector<Component*> LiveComponents();
    static std::size_t ComponentCount();

    // Per-frame passes, in creation order; components created during a pass are
    // not updated until they have started.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunFixedUpdates();
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // While a build runs, components added to new objects do not wake; when the
    // outermost build ends, each object passed to EndBuild wakes and is enabled
    // in hierarchy order. Scene builders and prefab factories run inside one.
    static void BeginBuild(Scene* targetScene = nullptr);
    static void EndBuild(const std::vector<GameObject*>& builtRoots);
    static bool IsBuilding();
    // The scene new root objects go to: the innermost build's scene, else the active scene.
    static Scene& CreationScene();

    // Brings every component of the object's hierarchy in line with its state:
    // wakes what is due, delivers OnEnable/OnDisable where enabled-and-active changed.
    static void Refresh(GameObject& object);

    // Tears down the objects of a scene: all are disabled first, then all destroyed.
    static void DestroySceneObjects(Scene& scene);
    // The same for several scenes at once: disables in all of them come first.
    static void DestroySceneObjects(const std::vector<Scene*>& scenes);

    // Forgets every component (tests and engine shutdown; scenes must be gone).
    static void Reset();

    // Called with the address of every object, transform and component as its memory
    // goes, so systems holding raw references (tweens) can drop what points at it.
    using ReleasedListener = std::function<void(const void* released)>;
    static void SetReleasedListener(ReleasedListener listener);
    static void NotifyReleased(const void* released);

    // A per-frame hook, as one bit of a component's slot in the update order.
    enum class Hook : std::uint8_t { Update = 1, LateUpdate = 2, FixedUpdate = 4 };

  private:
    friend class GameObject;
    friend class Component;
    // The component's class does not override the hook: its passes skip it.
    static void NoteHookAbsent(const Component& component, Hook hook);
    static std::uint64_t NextInstanceId();
    static void Register(Component& component);
    static void Unregister(Component& component);
    static void NoteBuiltObject(GameObject& object);
    static void RefreshComponent(Component& component);
    static void DestroyHierarchy(GameObject& object);
    // Disables every component of the list first, then destroys each (OnDestroy, owned
    // coroutines stop), skipping what is already gone.
    static void TearDown(const std::vector<ObjectRef<Component>>& components);
    // Closes the gaps destroyed components left in the update order (not during a pass).
    static void Compact();
};

}  // namespace Velmora::Engine
