/*
 * Hands out and takes back instances through one shared state: idle lists by template name, and a
 * record per instance made. Reuse takes the most recently released usable instance or builds one,
 * places and activates it, then runs the OnReuse hooks. Release runs the OnRelease hooks,
 * deactivates the instance, restores its rotation and scale and lists it as idle. The record
 * decides whether an instance is idle; the lists hold weak references that are checked when taken.
 * Hooks may destroy or release the instance, so its record is looked up again after them. The
 * state has no lock, so calls must not overlap across threads.
 */
#include "engine/pool/object_pool.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/poolable.hpp"

namespace Velmora::Engine {

namespace {

// What the template's root looks like right after its prefab built it.
struct TemplateShape {
    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale = Vector3::One();
};

struct TemplatePool {
    std::string name;
    // Empty until the first copy is built; every later copy and reuse relies on that first
    // measurement.
    std::optional<TemplateShape> shape;
    // Idle instances; the back is the one released last.
    std::vector<ObjectRef<GameObject>> idle;
};

// Bookkeeping for one instance. The pool pointer stays valid until Clear, which drops both maps
// together.
struct Member {
    ObjectRef<GameObject> object;
    TemplatePool* pool;
    bool idle = false;
};

// World-space values, unlike TemplateShape, which holds local ones.
struct Placement {
    Vector3 position;
    Quaternion rotation;
};

constexpr std::size_t kFirstSweep = 64;

struct PoolState {
    // Node-based, so members may point at their pool.
    std::map<std::string, TemplatePool, std::less<>> pools;
    // Instances by InstanceId (ids are never reused).
    std::unordered_map<std::uint64_t, Member> members;
    // Member count at which the next sweep runs.
    std::size_t sweepAt = kFirstSweep;
};

PoolState& State() {
    static PoolState state;
    return state;
}

// Finds or creates the pool. The lookup takes the string_view directly, and a string is built only
// when a pool is added.
TemplatePool& PoolFor(std::string_view templateName) {
    auto& pools = State().pools;
    auto it = pools.find(templateName);
    if (it == pools.end()) {
        it = pools.emplace(std::string(templateName), TemplatePool{}).first;
        it->second.name = std::string(templateName);
    }
    return it->second;
}

// Drops the records of destroyed instances once they could make up half the map.
void SweepDeadMembers() {
    auto& s = State();
    if (s.members.size() < s.sweepAt) return;
    std::erase_if(s.members, [](const auto& entry) { return !entry.second.object; });
    // Doubling the survivors spreads the cost of sweeping over many creations: 100 survivors set
    // the next sweep at 200, while 10 give 20, raised to the minimum of 64.
    s.sweepAt = std::max(kFirstSweep, s.members.size() * 2);
}

// Returns the record of a live pool-made object, or nullptr. A record whose weak reference no
// longer leads to this very object is erased on the way, so even a lookup can change the map.
Member* FindMember(const GameObject& object) {
    auto& members = State().members;
    auto it = members.find(object.InstanceId());
    if (it == members.end()) return nullptr;
    if (it->second.object.Get() != &object) {
        members.erase(it);
        return nullptr;
    }
    return &it->second;
}

template <class Call>
void NotifyPoolables(GameObject& instance, const char* hook, Call&& call) {
    // Passing true includes inactive children. Exceptions are caught per component, so one failing
    // hook does not keep the others from running.
    for (Poolable* poolable : instance.GetComponentsInChildren<Poolable>(true)) {
        try {
            call(*poolable);
        } catch (const std::exception& error) {
            Log::Error(std::string(hook) + " failed on '" + instance.Name() + "': " + error.what());
        } catch (...) {
            Log::Error(std::string(hook) + " failed on '" + instance.Name() + "'");
        }
    }
}

// Builds a copy inside one build, so nothing of it wakes before it has its place
// (and, when it is to stay idle, nothing wakes at all).
GameObject* CreateInstance(TemplatePool& pool, GameObject* parent,
                           const std::optional<Placement>& placement, bool active) {
    World::BeginBuild(parent ? &parent->GetScene() : nullptr);
    GameObject* instance = World::Instantiate(pool.name, parent);
    if (instance) {
        Transform& transform = instance->GetTransform();
        // Measured on the first copy only, and before the placement below overwrites the root's
        // own values.
        if (!pool.shape) {
            pool.shape = TemplateShape{transform.LocalPosition(), transform.LocalRotation(),
                                       transform.LocalScale()};
        }
        if (placement) {
            transform.SetPosition(placement->position);
            transform.SetRotation(placement->rotation);
        }
        // Must come before EndBuild, so a copy meant to stay idle is already inactive when the
        // build closes.
        instance->SetActive(active);
        State().members[instance->InstanceId()] = Member{instance->Ref(), &pool, !active};
        SweepDeadMembers();
    }
    // Runs on failure too, with an empty list, so that each BeginBuild is matched.
    World::EndBuild(instance ? std::vector<GameObject*>{instance} : std::vector<GameObject*>{});
    return instance;
}

// The idle instance released last that is still usable; dead ones are forgotten.
GameObject* TakeIdle(TemplatePool& pool) {
    while (!pool.idle.empty()) {
        ObjectRef<GameObject> ref = pool.idle.back();
        pool.idle.pop_back();
        GameObject* instance = ref.Get();
        if (!instance) continue;
        Member* member = FindMember(*instance);
        // A list entry counts only if the record agrees: same pool and still marked idle. A stale
        // entry is dropped here, so an instance in use is not handed out twice.
        if (!member || member->pool != &pool || !member->idle) continue;
        // The reference can still resolve for an object already marked destroyed, so this needs
        // its own check.
        if (instance->IsDestroyed()) {
            State().members.erase(instance->InstanceId());
            continue;
        }
        member->idle = false;
        return instance;
    }
    return nullptr;
}

// Shared path of the untyped Reuse forms. Returns nullptr when no copy can be built, or when a
// hook destroys the instance.
GameObject* ReuseInstance(std::string_view templateName, GameObject* parent,
                          const std::optional<Placement>& placement) {
    TemplatePool& pool = PoolFor(templateName);
    GameObject* instance = TakeIdle(pool);
    if (!instance) {
        instance = CreateInstance(pool, parent, placement, true);
        if (!instance) return nullptr;
    } else {
        Transform& transform = instance->GetTransform();
        // Reparenting comes before placement, because a world position set first would shift under
        // the new parent. Passing false keeps the local values.
        instance->SetParent(parent, false);
        if (placement) {
            transform.SetPosition(placement->position);
            transform.SetRotation(placement->rotation);
        } else if (pool.shape) {
            transform.SetLocalPosition(pool.shape->localPosition);
        }
        // Activated last, so components being enabled see the final parent and position.
        instance->SetActive(true);
    }
    // Held weakly across the hooks; if one destroys the instance, the caller gets nullptr instead
    // of a dangling pointer. Fresh copies get OnReuse as well.
    ObjectRef<GameObject> alive = instance->Ref();
    NotifyPoolables(*instance, "OnReuse", [](Poolable& p) { p.OnReuse(); });
    return alive.Get();
}

}  // namespace

GameObject* ObjectPool::Reuse(std::string_view templateName) {
    return ReuseInstance(templateName, nullptr, std::nullopt);
}

GameObject* ObjectPool::Reuse(std::string_view templateName, GameObject* parent) {
    return ReuseInstance(templateName, parent, std::nullopt);
}

GameObject* ObjectPool::Reuse(std::string_view templateName, Vector3 position,
                              Quaternion rotation) {
    return ReuseInstance(templateName, nullptr, Placement{position, rotation});
}

GameObject* ObjectPool::Reuse(std::string_view templateName, Vector3 position, Quaternion rotation,
                              GameObject* parent) {
    return ReuseInstance(templateName, parent, Placement{position, rotation});
}

void ObjectPool::Release(GameObject* instance) {
    if (instance) Release(*instance);
}

void ObjectPool::Release(GameObject& instance) {
    Member* member = FindMember(instance);
    if (!member) {
        World::Destroy(instance);
        return;
    }
    // A repeated release stops here, before any hook runs a second time.
    if (member->idle || instance.IsDestroyed()) return;
    // Tested before the instance is touched again, since the reference parameter may dangle after
    // the hooks.
    ObjectRef<GameObject> alive = instance.Ref();
    NotifyPoolables(instance, "OnRelease", [](Poolable& p) { p.OnRelease(); });
    // A callback may have destroyed or released it already.
    member = alive ? FindMember(instance) : nullptr;
    if (!member || member->idle || instance.IsDestroyed()) return;

    // Deactivation can run component code too, hence the same checks once more below.
    instance.SetActive(false);
    if (!alive) return;
    member = FindMember(instance);
    if (!member || member->idle) return;
    TemplatePool& pool = *member->pool;
    if (pool.shape) {
        instance.GetTransform().SetLocalRotation(pool.shape->localRotation);
        instance.GetTransform().SetLocalScale(pool.shape->localScale);
    }
    // The flag and the list entry belong together: TakeIdle ignores an entry without the flag, and
    // a flagged instance without an entry would never be reused.
    member->idle = true;
    pool.idle.push_back(alive);
}

void ObjectPool::ReleaseForMissingComponent(GameObject& instance) {
    Log::Error("ObjectPool: '" + instance.Name() + "' has no component of the asked type");
    Release(instance);
}

// Stops at the first copy that fails. The copies get no OnRelease call, although they go straight
// to the idle list.
void ObjectPool::Populate(std::string_view templateName, int count, GameObject* parent) {
    if (count <= 0) return;
    TemplatePool& pool = PoolFor(templateName);
    ObjectRef<GameObject> parentRef = parent ? parent->Ref() : ObjectRef<GameObject>{};
    for (int i = 0; i < count; ++i) {
        // Building a copy may destroy the parent, so it is checked before each one. A null parent
        // means roots and skips the check.
        if (parent && !parentRef) return;
        GameObject* instance = CreateInstance(pool, parent, std::nullopt, false);
        if (!instance) return;
        pool.idle.push_back(instance->Ref());
    }
}

Quaternion ObjectPool::TemplateRotation(std::string_view templateName) {
    TemplatePool& pool = PoolFor(templateName);
    // Building a copy is what fills in the shape. The copy stays idle for later use, so further
    // calls only read the stored value.
    if (!pool.shape) Populate(templateName, 1);
    return pool.shape ? pool.shape->localRotation : Quaternion{};
}

bool ObjectPool::IsPooled(const GameObject& object) {
    return FindMember(object) != nullptr;
}

std::size_t ObjectPool::IdleCount(std::string_view templateName) {
    // Searches directly instead of through PoolFor, so asking about an unused template does not
    // create a pool.
    auto& pools = State().pools;
    auto it = pools.find(templateName);
    if (it == pools.end()) return 0;
    auto& idle = it->second.idle;
    // Dead entries are removed from the list itself, not just left out of the count.
    std::erase_if(idle, [](const ObjectRef<GameObject>& ref) {
        GameObject* instance = ref.Get();
        return !instance || instance->IsDestroyed();
    });
    return idle.size();
}

// Instances made earlier become unknown, so releasing one afterwards destroys it. Template shapes
// are measured again on the next build.
void ObjectPool::Clear() {
    auto& s = State();
    s.pools.clear();
    s.members.clear();
    s.sweepAt = kFirstSweep;
}

}  // namespace Velmora::Engine
