#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

class Scene;

// Builds a scene's objects and wires their references. It runs when the load
// completes; nothing wakes until the builder returns.
using SceneBuilder = std::function<void(Scene& scene)>;

// Scenes by name; the build index is the registration order (the first scene
// registered has build index 0).
class SceneRegistry {
  public:
    // Returns the build index. Registering a name again replaces its builder and
    // keeps its index.
    static int Register(std::string name, SceneBuilder builder);
    static bool Has(std::string_view name);
    static std::optional<int> BuildIndexOf(std::string_view name);
    // nullptr for an index out of range.
    static const std::string* NameAt(int buildIndex);
    static const SceneBuilder* Find(std::string_view name);
    static int Count();
    static void Clear();
};

}  // namespace Velmora::Engine
