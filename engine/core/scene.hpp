#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Engine {

class GameObject;

// A loaded scene: a name, its build index and its root objects in order.
class Scene {
  public:
    Scene(std::string name, int buildIndex, std::uint64_t handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Position in the SceneRegistry, or -1 for a scene that is not registered.
    int BuildIndex() const { return buildIndex_; }
    // Unique per loaded scene, never reused.
    std::uint64_t Handle() const { return handle_; }
    // False while its builder has not run yet and once its unload began.
    bool IsLoaded() const { return loaded_; }
    std::size_t RootCount() const { return roots_.size(); }
    std::vector<GameObject*> RootObjects() const;

  private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;

    std::string name_;
    int buildIndex_;
    std::uint64_t handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Velmora::Engine
