/*
 * Keeps two process-wide tables, one of vectors and one of floats, so a name may hold a value in
 * both without clashing. Setters overwrite, and Clear empties both.
 */
#include "engine/render/scene/shader_globals.hpp"

#include <map>

namespace Velmora::Engine {
namespace {

// Built on first call, so other static initialisers may use it. The std::less<> comparator lets
// find take a string_view without building a string.
std::map<std::string, Vector3, std::less<>>& Vectors() {
    static std::map<std::string, Vector3, std::less<>> values;
    return values;
}

std::map<std::string, float, std::less<>>& Floats() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}

}  // namespace

void ShaderGlobals::SetVector(std::string_view name, Vector3 value) {
    Vectors()[std::string(name)] = value;
}
void ShaderGlobals::SetFloat(std::string_view name, float value) {
    Floats()[std::string(name)] = value;
}
Vector3 ShaderGlobals::GetVector(std::string_view name) {
    auto it = Vectors().find(name);
    return it == Vectors().end() ? Vector3{} : it->second;
}
float ShaderGlobals::GetFloat(std::string_view name) {
    auto it = Floats().find(name);
    return it == Floats().end() ? 0.0f : it->second;
}
void ShaderGlobals::Clear() {
    Vectors().clear();
    Floats().clear();
}

}  // namespace Velmora::Engine
