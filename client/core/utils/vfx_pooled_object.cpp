/*
 * Remembers the chosen object through an ObjectRef and hands it to the engine's object pool when
 * the component is told its particles stopped.
 */
#include "client/core/utils/vfx_pooled_object.hpp"

#include "engine/core/game_object.hpp"
#include "engine/pool/object_pool.hpp"

namespace Velmora {

void VFXPooledObject::SetGameObjectToRelease(Engine::GameObject* object) {
    _gameObjectToRelease = object ? object->Ref() : Engine::ObjectRef<Engine::GameObject>{};
}

void VFXPooledObject::OnParticlesStopped() {
    Engine::ObjectPool::Release(_gameObjectToRelease.Get());
}

}  // namespace Velmora
