#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

class GameObject;

// Named templates. A factory fills a fresh root object (already named after the
// prefab) with components and children; it may set the root inactive. Nothing
// wakes while the factory runs.
using PrefabFactory = std::function<void(GameObject& root)>;

class PrefabRegistry {
  public:
    // Registering a name again replaces its factory.
    static void Register(std::string name, PrefabFactory factory);
    static bool Has(std::string_view name);
    static const PrefabFactory* Find(std::string_view name);
    static void Unregister(std::string_view name);
    static void Clear();
};

}  // namespace Velmora::Engine
