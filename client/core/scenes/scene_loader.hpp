#pragma once

#include <string>

#include "client/core/events/event_payload_types.hpp"
#include "client/core/scenes/game_scene_so.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_operation.hpp"

namespace Velmora {

class GameSO;

// Performs every change of scene asked for on the event bus: one menu or game scene
// at a time, additively over the persistent managers, with the gameplay managers
// scene under game scenes. Requests that arrive while a load is in progress are
// dropped. Each accepted load ends, 2 s after the scene loaded, with OnSceneReady.
class SceneLoader : public Engine::Component {
  public:
    static constexpr double kSettleSeconds = 2.0;
    static constexpr int kManagersPriority = 100;
    static constexpr int kScenePriority = 0;

    void SetGameplayManagersScene(GameSceneSO* scene) { _gameplayManagersScene = scene; }
    // Played when a menu loads; none plays nothing.
    void SetMenuMusicLoop(AudioCueSO* cue) { _menuMusicLoop = cue; }

    void LoadGame(GameSceneSO* gameToLoad, bool showLoadingScreen);
    void LoadMenu(GameSceneSO* menuToLoad, bool showLoadingScreen);

    bool IsLoading() const { return _isLoading; }
    GameSceneSO* CurrentlyLoadedScene() const { return _currentlyLoadedScene; }
    bool IsGameplayManagersLoaded() const { return _gameplayManagerLoadingOpHandle.IsValid(); }

    void Awake() override;

  private:
    Engine::Task<> LoadGameplayManagersThenReplace();
    Engine::Task<> UnloadPreviousAndLoadNew();

    GameSceneSO* _gameplayManagersScene = nullptr;
    AudioCueSO* _menuMusicLoop = nullptr;
    Engine::SceneLoad _loadingOperationHandle;
    Engine::SceneLoad _gameplayManagerLoadingOpHandle;
    GameSceneSO* _sceneToLoad = nullptr;
    GameSceneSO* _currentlyLoadedScene = nullptr;
    bool _showLoadingScreen = false;
    bool _isLoading = false;
};

}  // namespace Velmora
