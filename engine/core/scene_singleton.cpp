/*
 * Carries out a duplicate's policy by queueing either its object or the component itself with
 * World::Destroy, so the duplicate still exists when the call returns.
 */
#include "engine/core/scene_singleton.hpp"

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace Velmora::Engine {

void DismissDuplicate(Component& duplicate, DuplicatePolicy policy) {
    switch (policy) {
        case DuplicatePolicy::DestroyObject:
            World::Destroy(duplicate.GetGameObject());
            break;
        case DuplicatePolicy::DestroyComponent:
            World::Destroy(duplicate);
            break;
        case DuplicatePolicy::Stay:
            break;
    }
}

}  // namespace Velmora::Engine
