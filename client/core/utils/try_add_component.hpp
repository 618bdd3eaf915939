#pragma once

#include "engine/core/game_object.hpp"

namespace Velmora {

class TryAddComponent {
  public:
    // The object's component of type T, added first when it has none.
    template <class T>
    static T& AddComponentIfNotExists(Engine::GameObject& object) {
        if (T* existing = object.GetComponent<T>()) return *existing;
        return object.AddComponent<T>();
    }
};

}  // namespace Velmora
