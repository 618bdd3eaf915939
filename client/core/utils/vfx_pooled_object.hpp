#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora {

// Gives an effect back to its object pool once its particles have stopped.
class VFXPooledObject : public Engine::Component {
  public:
    // Usually the effect's root; unset means nothing is released.
    void SetGameObjectToRelease(Engine::GameObject* object);
    Engine::GameObject* GameObjectToRelease() const { return _gameObjectToRelease.Get(); }

    void OnParticlesStopped() override;

  private:
    Engine::ObjectRef<Engine::GameObject> _gameObjectToRelease;
};

}  // namespace Velmora
