#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/scene/mesh_renderer.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Runner {

// Mesh helpers shared by the runner's view, its character and its effects.
namespace RunnerMeshes {

// A box with darker sides and a lighter top, so it reads as a solid.
Engine::Mesh ShadedBox(Engine::Vector3 size, Engine::Color colour);
// Adds a renderer drawing the mesh moved by offset in the object's space.
Engine::MeshRenderer& AddMesh(Engine::GameObject& object, Engine::Mesh mesh,
                              Engine::Vector3 offset = {});

}  // namespace RunnerMeshes
}  // namespace Velmora::Runner
