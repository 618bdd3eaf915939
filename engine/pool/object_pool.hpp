#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// Pools of reusable instances, one per template. A template is the name of a
// prefab (PrefabRegistry); instances are made by World::Instantiate, so each is
// named exactly like its template. The pool of a template is created the first
// time it is used. Idle instances keep the parent they had when released and are
// held by weak reference: one destroyed meanwhile (with its scene, or its parent)
// simply drops out of the pool.
class ObjectPool {
  public:
    // An active instance of the template: the idle one released last, else a new
    // copy. With no parent it is a root; a reused instance is moved under the
    // parent keeping its local values, and without a position it goes back to the
    // template's local position. nullptr (and a logged error) for an unknown prefab.
    static GameObject* Reuse(std::string_view templateName);
    static GameObject* Reuse(std::string_view templateName, GameObject* parent);
    // Placed at a world position and rotation.
    static GameObject* Reuse(std::string_view templateName, Vector3 position, Quaternion rotation);
    static GameObject* Reuse(std::string_view templateName, Vector3 position, Quaternion rotation,
                             GameObject* parent);

    // The same forms, returning the instance's component of type T. An instance
    // without one goes straight back to the pool and nullptr is returned.
    template <class T, class... Placement>
    static T* Reuse(std::string_view templateName, Placement&&... placement) {
        GameObject* instance = Reuse(templateName, std::forward<Placement>(placement)...);
        if (!instance) return nullptr;
        if (T* component = instance->GetComponent<T>()) return component;
        ReleaseForMissingComponent(*instance);
        return nullptr;
    }

    // Gives an instance back: it is deactivated, gets the template's local rotation
    // and scale again and waits for reuse. An object that no pool created is
    // destroyed instead. Releasing an idle instance again changes nothing.
    static void Release(GameObject& instance);
    // Ignores nullptr.
    static void Release(GameObject* instance);

    // Adds count idle instances under parent (nullptr: roots). They are made
    // inactive, so none of their components wakes before its first reuse.
    static void Populate(std::string_view templateName, int count, GameObject* parent = nullptr);

    // The template root's local rotation as its prefab makes it (for placing an
    // instance "with the template's rotation"). The first call for a template
    // may populate one idle instance to learn it; identity for an unknown prefab.
    static Quaternion TemplateRotation(std::string_view templateName);

    // A pool made this live object and has not forgotten it.
    static bool IsPooled(const GameObject& object);
    // Live idle instances of the template (0 when it has no pool).
    static std::size_t IdleCount(std::string_view templateName);
    // Forgets every pool and instance; the objects themselves stay (tests, shutdown).
    static void Clear();

  private:
    static void ReleaseForMissingComponent(GameObject& instance);
};

}  // namespace Velmora::Engine
