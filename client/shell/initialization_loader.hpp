#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

class GameSceneSO;

// Alone in the first scene: brings up the persistent managers, asks for the main menu
// with the loading screen, then unloads the first scene.
class InitializationLoader : public Engine::Component {
  public:
    static constexpr int kManagersPriority = 100;

    void SetScenes(GameSceneSO* managersScene, GameSceneSO* menuToLoad) {
        _managersScene = managersScene;
        _menuToLoad = menuToLoad;
    }

    void OnEnable() override;

  private:
    Engine::Task<> LoadManagersThenMenu();

    GameSceneSO* _managersScene = nullptr;
    GameSceneSO* _menuToLoad = nullptr;
    bool started_ = false;
};

}  // namespace Velmora
