#pragma once

#include <functional>
#include <string_view>

namespace Velmora {

namespace Engine {
class Scene;
}

// A game's tutorial as its game folder provides it.
struct GameTutorialHooks {
    // Adds the tutorial to the game's scene, once the game's own objects exist.
    std::function<void(Engine::Scene& scene)> attach;
    // Adds what plays the running tutorial through simulated touches (auto-play only).
    std::function<void()> attachPlayer;
};

// The games that have a tutorial. Installing one adds it to its scene's build and makes the
// game's first match its tutorial until the game's completion key holds 1.
class GameTutorialRegistry {
  public:
    // After the game's scene is registered; installing a scene again replaces its hooks.
    static void Install(std::string_view sceneName, GameTutorialHooks hooks);
    static bool Has(std::string_view sceneName);
    // Adds the tutorial player of the scene's game; nothing for a game without one.
    static void AttachPlayer(std::string_view sceneName);
    static void Clear();
};

}  // namespace Velmora
