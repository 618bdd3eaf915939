/*
 * Records templates to preload and, on waking, passes them to ObjectPool in the order they were
 * added.
 */
#include "engine/pool/pool_populator.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/pool/object_pool.hpp"

namespace Velmora::Engine {

void PoolPopulator::Add(std::string templateName, int count, GameObject* parent) {
    entries_.push_back(
        {std::move(templateName), count, parent ? parent->Ref() : ObjectRef<GameObject>{}});
}

void PoolPopulator::Awake() {
    for (const Entry& entry : entries_) {
        // A given parent that has since been destroyed also tests false, so its instances go under
        // this object.
        GameObject* parent = entry.parent ? entry.parent.Get() : &GetGameObject();
        ObjectPool::Populate(entry.templateName, entry.count, parent);
    }
}

}  // namespace Velmora::Engine
