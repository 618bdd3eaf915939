/*
 * Keeps a static registry from template name to pool and moves objects between use and each pool's
 * queue. GetObject finds the pool and Take reuses a queued object or instantiates one; Return
 * finds the pool again by the object's own name. An object in use is not tracked, so it comes back
 * only through Return.
 */
#include "client/core/utils/pool_object.hpp"

#include <utility>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

using Engine::GameObject;

void PoolObject::Awake() {
    if (!templateName_.empty()) Register();
}

void PoolObject::OnDestroy() {
    pools.clear();
}

void PoolObject::Register() {
    // A later pool with the same template name replaces the earlier one in the registry.
    pools.insert_or_assign(templateName_, RefAs<PoolObject>());
}

PoolObject* PoolObject::Registered(std::string_view templateName) {
    auto it = pools.find(templateName);
    return it == pools.end() ? nullptr : it->second.Get();
}

std::size_t PoolObject::RegisteredCount() {
    return pools.size();
}

GameObject* PoolObject::GetObject(const Template& poolTemplate) {
    PoolObject* owner = Registered(poolTemplate.prefabName);
    if (!owner) {
        GameObject& holder =
            GameObject::Create(poolTemplate.prefabName, GameObject::Find("[Pools]"));
        owner = &holder.AddComponent<PoolObject>();
        // The name is still empty when AddComponent returns, so Awake cannot have registered this
        // pool; it is done by hand here.
        owner->SetTemplate(poolTemplate.prefabName);
        owner->Register();
    }
    return owner->Take();
}

GameObject* PoolObject::GetObject(std::string_view templateName) {
    PoolObject* owner = Registered(templateName);
    if (!owner) {
        Engine::Log::Error("Pool with name " + std::string(templateName) + " not found");
        return nullptr;
    }
    return owner->Take();
}

void PoolObject::Return(GameObject* item) {
    if (!item) return;
    Engine::ObjectRef<GameObject> ref = item->Ref();
    item->SetActive(false);
    if (!ref) return;
    // The lookup uses the object's current name, so renaming a copy while it is in use keeps it
    // from returning to its pool.
    if (PoolObject* owner = Registered(item->Name())) owner->pool.push_back(ref);
}

// Objects destroyed while they waited are skipped: handing one out would give
// the caller an object that is gone (or goes at the end of the frame).
GameObject* PoolObject::DequeueUsable() {
    while (!pool.empty()) {
        GameObject* item = pool.front().Get();
        pool.pop_front();
        if (item && !item->IsDestroyed()) return item;
    }
    return nullptr;
}

GameObject* PoolObject::Take() {
    GameObject* item = DequeueUsable();
    if (!item) {
        // The copy is made under the pool's own object, and is not queued until it is returned.
        item = Engine::World::Instantiate(templateName_, &GetGameObject());
        if (!item) return nullptr;
    } else if (item->ActiveSelf()) {
        // Still in use (returned twice, or activated again): try the next one, once.
        if (GameObject* next = DequeueUsable()) item = next;
    }
    item->SetActive(true);
    return item;
}

}  // namespace Velmora
