/*
 * Defines how a scene is constructed, destroyed and asked for its roots.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora::Engine {

Scene::Scene(std::string name, int buildIndex, std::uint64_t handle)
    : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

// Defined here because destroying roots_ needs the complete GameObject, which the header only
// forward-declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

}  // namespace Velmora::Engine
