#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// Global drawing parameters by name ("_Curvature", "_Distance"), read by the world renderer.
// Unset names read as zero.
class ShaderGlobals {
  public:
    static void SetVector(std::string_view name, Vector3 value);
    static void SetFloat(std::string_view name, float value);
    static Vector3 GetVector(std::string_view name);
    static float GetFloat(std::string_view name);
    static void Clear();
};

}  // namespace Velmora::Engine
