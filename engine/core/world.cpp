/*
 * Drives the life of components from one shared registry: waking, enabling, starting, per-frame
 * hooks and destruction. Objects made inside a build stay asleep until the outermost EndBuild
 * refreshes them; RefreshComponent then delivers Awake and OnEnable, and RunStarts admits them to
 * the update passes. Destroy only queues, and FlushDestroys tears down and frees. Hooks may create
 * or destroy objects at any point, so passes walk by index, removed components leave holes, and
 * Compact closes the holes once no pass is running.
 */
#include "engine/core/world.hpp"

#include <array>
#include <exception>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

// One queued request. Just one of the two references is set, and it reads as null if its target is
// gone before the flush.
struct PendingDestroy {
    ObjectRef<GameObject> object;
    ObjectRef<Component> component;
};

struct WorldState {
    std::uint64_t nextInstanceId = 1;
    // Creation order; destroyed components leave nullptr until the next compaction.
    std::vector<Component*> components;
    // Beside each slot of components: the hooks its class lacks, and whether it started, so
    // a pass skips it without touching the component.
    std::vector<std::uint8_t> slots;
    // The slots each per-frame pass may run, in update order (Start: those not started yet;
    // the others: started ones whose class has the hook), rebuilt when a slot changes.
    std::array<std::vector<std::size_t>, 4> runs;
    bool runsStale = true;
    // The number of nullptr entries in components.
    std::size_t holes = 0;
    // Passes now running, nested ones included. Compact does nothing while it is above 0, because
    // a pass holds slot indices that moving components would break.
    int passDepth = 0;
    std::vector<PendingDestroy> pendingDestroys;
    // A stack with the target scene of each open build, innermost last. While it is not empty, no
    // component wakes.
    std::vector<Scene*> buildScenes;
    // Objects waiting for the outermost build to end, when they are refreshed in this order.
    std::vector<ObjectRef<GameObject>> builtObjects;
};

WorldState& State() {
    static WorldState state;
    return state;
}

// One component's failure is logged and does not stop the others or the frame.
template <class Call>
void Guarded(Component& component, const char* hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string(hook) + " failed on '" + component.GetGameObject().Name() +
                   "': " + error.what());
    } catch (...) {
        Log::Error(std::string(hook) + " failed on '" + component.GetGameObject().Name() + "'");
    }
}

// Shares the slot byte with the absent-hook bits, so no World::Hook value may use this bit.
constexpr std::uint8_t kStartedSlot = 0x80;

std::uint8_t Bit(World::Hook hook) {
    return static_cast<std::uint8_t>(hook);
}

// The values index WorldState::runs, so the two must keep the same length.
enum RunList : std::size_t { kStartRun, kUpdateRun, kLateUpdateRun, kFixedUpdateRun };

// A component not yet started goes on the Start list alone. A started one goes on each list whose
// absent bit is clear: with only the Update bit set, it lands in the LateUpdate and FixedUpdate
// lists.
void RebuildRuns(WorldState& s) {
    for (auto& run : s.runs) run.clear();
    for (std::size_t i = 0; i < s.components.size(); ++i) {
        if (!s.components[i]) continue;
        const std::uint8_t slot = s.slots[i];
        if ((slot & kStartedSlot) == 0) {
            s.runs[kStartRun].push_back(i);
            continue;
        }
        if ((slot & Bit(World::Hook::Update)) == 0) s.runs[kUpdateRun].push_back(i);
        if ((slot & Bit(World::Hook::LateUpdate)) == 0) s.runs[kLateUpdateRun].push_back(i);
        if ((slot & Bit(World::Hook::FixedUpdate)) == 0) s.runs[kFixedUpdateRun].push_back(i);
    }
    s.runsStale = false;
}

// Runs a per-frame hook on the slots of its run list that qualify. Only the Start pass can
// meet components added on the way (the others do not qualify until started): it goes on
// over the slots registered after the list was built.
template <class Qualifies, class Run>
void RunListed(const char* hook, RunList list, Qualifies&& qualifies, Run&& run) {
    auto& s = State();
    if (s.runsStale) RebuildRuns(s);
    // Slots from here on were registered during the pass and are in no list yet.
    const std::size_t listed = s.components.size();
    ++s.passDepth;
    // Not rebuilt during the pass: changes only mark it stale.
    const std::vector<std::size_t>& slots = s.runs[list];
    for (std::size_t i : slots) {
        Component* c = s.components[i];
        // Checked again at its turn, since an earlier hook in this pass may have destroyed,
        // disabled or started it.
        if (c && qualifies(*c)) Guarded(*c, hook, [&] { run(*c); });
    }
    if (list == kStartRun) {
        // The size is read anew each round, so components added by these Start calls get their
        // turn too.
        for (std::size_t i = listed; i < s.components.size(); ++i) {
            Component* c = s.components[i];
            if (c && qualifies(*c)) Guarded(*c, hook, [&] { run(*c); });
        }
    }
    --s.passDepth;
}

// Runs a hook on every component that qualifies; components added on the way are seen too.
template <class Qualifies, class Run>
void RunPass(const char* hook, Qualifies&& qualifies, Run&& run) {
    auto& s = State();
    ++s.passDepth;
    // Walks by index because a hook that adds a component can reallocate the vector.
    for (std::size_t i = 0; i < s.components.size(); ++i) {
        Component* c = s.components[i];
        if (c && qualifies(*c)) Guarded(*c, hook, [&] { run(*c); });
    }
    --s.passDepth;
}

// Lists an object's own components before those of its children. References are kept instead of
// pointers, because teardown callbacks may free some of the components before their turn.
void CollectComponents(GameObject& object, std::vector<ObjectRef<Component>>& out) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        out.push_back(object.ComponentAt(i).Ref());
    for (GameObject* child : object.Children()) CollectComponents(*child, out);
}

}  // namespace

void World::Compact() {
    auto& s = State();
    if (s.holes == 0 || s.passDepth > 0) return;
    std::size_t kept = 0;
    for (Component* c : s.components) {
        if (!c) continue;
        // The flags must be copied before registryIndex_ is overwritten. As kept never passes the
        // old index, no unread slot is lost: A, hole, B becomes A, B, and B moves from index 2 to
        // 1.
        s.slots[kept] = s.slots[c->registryIndex_];
        c->registryIndex_ = kept;
        s.components[kept++] = c;
    }
    s.components.resize(kept);
    s.slots.resize(kept);
    s.holes = 0;
    s.runsStale = true;
}

std::uint64_t World::NextInstanceId() {
    return State().nextInstanceId++;
}

void World::Register(Component& component) {
    auto& s = State();
    component.registryIndex_ = s.components.size();
    s.components.push_back(&component);
    // Zero means not started and no hook known to be absent, so the component is tried in each
    // pass until noted otherwise.
    s.slots.push_back(0);
    s.runsStale = true;
}

void World::NoteHookAbsent(const Component& component, Hook hook) {
    auto& s = State();
    std::size_t index = component.registryIndex_;
    // Holds only while the component is registered; an unregistered one carries index -1, which
    // fails the range check.
    if (index < s.components.size() && s.components[index] == &component) {
        s.slots[index] |= Bit(hook);
        s.runsStale = true;
    }
}

void World::Unregister(Component& component) {
    auto& s = State();
    std::size_t index = component.registryIndex_;
    if (index < s.components.size() && s.components[index] == &component) {
        // The slot is emptied, not erased, so the indices held by a running pass and by the run
        // lists stay right.
        s.components[index] = nullptr;
        ++s.holes;
    }
    component.registryIndex_ = static_cast<std::size_t>(-1);
}

void World::NoteBuiltObject(GameObject& object) {
    State().builtObjects.push_back(object.Ref());
}

// Brings one component in line with its object's state. It compares the wanted enabled state with
// the one last delivered, so repeated calls do nothing and OnEnable and OnDisable strictly
// alternate.
void World::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    GameObject& object = c.GetGameObject();
    bool active = object.ActiveInHierarchy() && !c.tearingDown_;
    if (!c.awake_ && active && !IsBuilding()) {
        // Set before the call, so a refresh from inside Awake cannot wake it twice, and an Awake
        // that throws is not tried again.
        c.awake_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        // Awake may have deactivated the object or begun its teardown, in which case OnEnable must
        // not follow.
        active = object.ActiveInHierarchy() && !c.tearingDown_;
    }
    bool wanted = c.awake_ && c.enabled_ && active;
    if (wanted == c.enableDelivered_) return;
    // Recorded before the callback, so a nested refresh sees the new state and does not deliver it
    // again.
    c.enableDelivered_ = wanted;
    if (wanted) {
        Guarded(c, "OnEnable", [&] {
            c.SubscribeOwned();
            c.OnEnable();
        });
    } else {
        Guarded(c, "OnDisable", [&] {
            c.UnsubscribeOwned();
            c.OnDisable();
        });
    }
}

void World::Refresh(GameObject& object) {
    ObjectRef<GameObject> self = object.Ref();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        RefreshComponent(object.ComponentAt(i));
    }
    // The hooks above may have freed the object, so its children are read only if the reference
    // still holds.
    if (!self) return;
    for (GameObject* child : object.Children()) Refresh(*child);
}

void World::BeginBuild(Scene* targetScene) {
    auto& s = State();
    // Without a target, a nested build inherits the scene of the build around it; an outermost one
    // uses the active scene.
    s.buildScenes.push_back(targetScene ? targetScene : &CreationScene());
}

void World::EndBuild(const std::vector<GameObject*>& builtRoots) {
    auto& s = State();
    for (GameObject* root : builtRoots) s.builtObjects.push_back(root->Ref());
    s.buildScenes.pop_back();
    // Inner builds only queue their roots. Waking waits for the outermost build, when all
    // references between the objects can be wired.
    if (!s.buildScenes.empty()) return;
    std::vector<ObjectRef<GameObject>> built;
    // Taken out first, so that builds started by the Awake calls below fill a list of their own
    // and refresh it themselves.
    built.swap(s.builtObjects);
    for (const auto& ref : built) {
        if (GameObject* object = ref.Get()) Refresh(*object);
    }
}

bool World::IsBuilding() {
    return !State().buildScenes.empty();
}

Scene& World::CreationScene() {
    auto& s = State();
    return s.buildScenes.empty() ? SceneManager::Active() : *s.buildScenes.back();
}

GameObject* World::Instantiate(std::string_view prefab, GameObject* parent) {
    const PrefabFactory* factory = PrefabRegistry::Find(prefab);
    if (!factory) {
        Log::Error("Instantiate: no prefab named '" + std::string(prefab) + "'");
        return nullptr;
    }
    BeginBuild(parent ? &parent->GetScene() : nullptr);
    GameObject& root = GameObject::Create(std::string(prefab), parent);
    try {
        (*factory)(root);
    } catch (const std::exception& error) {
        // The partly built object is kept: it still wakes in EndBuild and is returned.
        Log::Error("Prefab '" + std::string(prefab) + "' failed: " + error.what());
    }
    EndBuild({&root});
    return &root;
}

GameObject* World::Instantiate(std::string_view prefab, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
    const PrefabFactory* factory = PrefabRegistry::Find(prefab);
    if (!factory) {
        Log::Error("Instantiate: no prefab named '" + std::string(prefab) + "'");
        return nullptr;
    }
    BeginBuild(parent ? &parent->GetScene() : nullptr);
    GameObject& root = GameObject::Create(std::string(prefab), parent);
    try {
        (*factory)(root);
    } catch (const std::exception& error) {
        Log::Error("Prefab '" + std::string(prefab) + "' failed: " + error.what());
    }
    // Placed after the factory and before EndBuild, so the given world pose replaces the factory's
    // and is already in force when Awake runs.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    EndBuild({&root});
    return &root;
}

namespace {
World::ReleasedListener& ReleasedListenerSlot() {
    static World::ReleasedListener listener;
    return listener;
}
}  // namespace

void World::SetReleasedListener(ReleasedListener listener) {
    ReleasedListenerSlot() = std::move(listener);
}

void World::NotifyReleased(const void* released) {
    if (auto& listener = ReleasedListenerSlot()) listener(released);
}

void World::Destroy(GameObject& object) {
    // The flag keeps an object from being queued twice.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    State().pendingDestroys.push_back({object.Ref(), {}});
}

void World::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    State().pendingDestroys.push_back({{}, component.Ref()});
}

// Works in two rounds so that every OnDisable comes before the first OnDestroy, and a component
// being destroyed finds the others disabled but not yet gone. References are looked up afresh each
// round, as callbacks may free components.
void World::TearDown(const std::vector<ObjectRef<Component>>& components) {
    for (const auto& ref : components) {
        if (Component* c = ref.Get()) {
            c->tearingDown_ = true;
            RefreshComponent(*c);
        }
    }
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        // A component that never woke gets no OnDestroy.
        if (c->awake_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        c->lifetime_.End();
    }
}

void World::DestroyHierarchy(GameObject& object) {
    std::vector<ObjectRef<Component>> components;
    CollectComponents(object, components);
    TearDown(components);
}

void World::FlushDestroys() {
    auto& s = State();
    while (!s.pendingDestroys.empty()) {
        std::vector<PendingDestroy> batch;
        // Callbacks may queue more destroys, which would upset a loop over the same vector. They
        // go to the emptied queue and are handled by the next round of this flush.
        batch.swap(s.pendingDestroys);
        for (const auto& pending : batch) {
            if (GameObject* object = pending.object.Get()) {
                DestroyHierarchy(*object);
                // Looked up again because the callbacks may have freed it already. Detach hands
                // over ownership, and reset ends the object.
                if (GameObject* still = pending.object.Get()) still->Detach().reset();
            } else if (pending.component.Get()) {
                TearDown({pending.component});
                if (Component* still = pending.component.Get()) {
                    GameObject& owner = still->GetGameObject();
                    auto& list = owner.components_;
                    for (auto it = list.begin(); it != list.end(); ++it) {
                        if (it->get() == still) {
                            list.erase(it);
                            ++owner.componentsVersion_;
                            break;
                        }
                    }
                }
            }
        }
    }
    Compact();
}

void World::DestroySceneObjects(Scene& scene) {
    DestroySceneObjects(std::vector<Scene*>{&scene});
}

// Gathers components from all the scenes before any teardown, so objects in every scene are
// disabled before the first one is destroyed.
void World::DestroySceneObjects(const std::vector<Scene*>& scenes) {
    std::vector<ObjectRef<Component>> components;
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->RootObjects()) CollectComponents(*root, components);
    }
    TearDown(components);
    // Objects made by the callbacks above go too.
    for (Scene* scene : scenes) {
        while (!scene->roots_.empty()) {
            // Moved out first, so roots added while these are being destroyed land in the scene's
            // own list and the loop picks them up.
            auto roots = std::move(scene->roots_);
            scene->roots_.clear();
            roots.clear();
        }
    }
    Compact();
}

std::vector<Component*> World::LiveComponents() {
    std::vector<Component*> live;
    for (Component* c : State().components) {
        if (c && !c->destroyed_) live.push_back(c);
    }
    return live;
}

std::size_t World::ComponentCount() {
    const auto& s = State();
    return s.components.size() - s.holes;
}

void World::RunStarts() {
    RunListed(
        "Start", kStartRun, [](Component& c) { return !c.started_ && c.enableDelivered_; },
        [](Component& c) {
            // Set before Start runs, so a Start that throws is not repeated.
            c.started_ = true;
            auto& s = State();
            if (c.registryIndex_ < s.slots.size()) s.slots[c.registryIndex_] |= kStartedSlot;
            // The next listed pass rebuilds the lists, which is how a component started here
            // reaches the following Update.
            s.runsStale = true;
            c.Start();
        });
    Compact();
}

void World::RunUpdates() {
    RunListed(
        "Update", kUpdateRun, [](Component& c) { return c.started_ && c.enableDelivered_; },
        [](Component& c) { c.Update(); });
    Compact();
}

void World::RunLateUpdates() {
    RunListed(
        "LateUpdate", kLateUpdateRun, [](Component& c) { return c.started_ && c.enableDelivered_; },
        [](Component& c) { c.LateUpdate(); });
    Compact();
}

void World::RunFixedUpdates() {
    RunListed(
        "FixedUpdate", kFixedUpdateRun,
        [](Component& c) { return c.started_ && c.enableDelivered_; },
        [](Component& c) { c.FixedUpdate(); });
    Compact();
}

void World::BroadcastApplicationPause(bool paused) {
    RunPass(
        "OnApplicationPause",
        [](Component& c) {
            // Asks only for awake and active, so disabled components and ones not yet started are
            // told too.
            return c.awake_ && !c.destroyed_ && c.GetGameObject().ActiveInHierarchy();
        },
        [paused](Component& c) { c.OnApplicationPause(paused); });
    Compact();
}

void World::BroadcastApplicationQuit() {
    RunPass(
        "OnApplicationQuit",
        [](Component& c) {
            return c.awake_ && !c.destroyed_ && c.GetGameObject().ActiveInHierarchy();
        },
        [](Component& c) { c.OnApplicationQuit(); });
    Compact();
}

void World::Reset() {
    auto& s = State();
    for (Component* c : s.components) {
        // Components that outlive the reset lose their index, so their later Unregister cannot
        // empty a slot of the new registry.
        if (c) c->registryIndex_ = static_cast<std::size_t>(-1);
    }
    // Ids keep counting across a reset, so one handed out before it is not given again.
    std::uint64_t nextId = s.nextInstanceId;
    s = WorldState{};
    s.nextInstanceId = nextId;
}

}  // namespace Velmora::Engine
