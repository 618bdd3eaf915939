/*
 * Turns the bus's load requests into scene operations. LoadGame and LoadMenu record the target and
 * the loading-screen choice in members, set _isLoading and start a coroutine; both ways end in
 * UnloadPreviousAndLoadNew, which swaps the scenes and clears the flag. While the flag is set
 * other requests are turned away, so the recorded members hold still for the running load.
 */
#include "client/core/scenes/scene_loader.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {

using Engine::Log;
using Engine::SceneManager;

void SceneLoader::Awake() {
    SubscribeWhileEnabled<GameEvent::OnLoadMenu>(this, &SceneLoader::LoadMenu);
    SubscribeWhileEnabled<GameEvent::OnLoadGame>(this, &SceneLoader::LoadGame);
}

void SceneLoader::LoadGame(GameSceneSO* gameToLoad, bool showLoadingScreen) {
    if (_isLoading || !gameToLoad) return;
    _sceneToLoad = gameToLoad;
    _showLoadingScreen = showLoadingScreen;
    // Set before the event below, so a handler that asks for another load in response is dropped.
    _isLoading = true;
    if (_showLoadingScreen) {
        EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(gameToLoad, true);
    }
    // A valid handle means an earlier game brought the managers in; going from game to game keeps
    // them and swaps only the game scene.
    if (_gameplayManagerLoadingOpHandle.IsValid()) {
        StartCoroutine(UnloadPreviousAndLoadNew());
    } else {
        StartCoroutine(LoadGameplayManagersThenReplace());
    }
}

void SceneLoader::LoadMenu(GameSceneSO* menuToLoad, bool showLoadingScreen) {
    if (_isLoading || !menuToLoad) return;
    _sceneToLoad = menuToLoad;
    _showLoadingScreen = showLoadingScreen;
    if (_menuMusicLoop) {
        EventManager::Get<GameEvent::OnMusicPlayRequested>().Invoke(_menuMusicLoop, nullptr);
    }
    _isLoading = true;
    if (_showLoadingScreen) {
        EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(menuToLoad, true);
    }
    if (_gameplayManagerLoadingOpHandle.IsValid()) {
        SceneManager::UnloadAsync(_gameplayManagerLoadingOpHandle);
        // The handle doubles as the "managers loaded" flag, so it must be emptied for the next
        // LoadGame to load them again.
        _gameplayManagerLoadingOpHandle = {};
    }
    StartCoroutine(UnloadPreviousAndLoadNew());
}

Engine::Task<> SceneLoader::LoadGameplayManagersThenReplace() {
    if (_gameplayManagersScene) {
        _gameplayManagerLoadingOpHandle =
            SceneManager::LoadAsync(_gameplayManagersScene->sceneReference, kManagersPriority);
        // Waits so that the managers are in place before the game scene starts loading.
        co_await _gameplayManagerLoadingOpHandle;
    } else {
        Log::Error("SceneLoader has no gameplay managers scene");
    }
    co_await UnloadPreviousAndLoadNew();
}

Engine::Task<> SceneLoader::UnloadPreviousAndLoadNew() {
    if (_currentlyLoadedScene && _loadingOperationHandle.IsValid()) {
        // The unload is started but not awaited; on the first load there is nothing to unload.
        SceneManager::UnloadAsync(_loadingOperationHandle);
    }
    GameSceneSO* target = _sceneToLoad;
    _loadingOperationHandle = SceneManager::LoadAsync(target->sceneReference, kScenePriority);
    Engine::SceneLoad load = _loadingOperationHandle;
    co_await load;
    _currentlyLoadedScene = target;
    // Without a scene the active one stays, yet the steps below still run, so the loader is freed
    // for new requests.
    if (Engine::Scene* scene = load.GetScene()) SceneManager::SetActive(*scene);

    // Real time: a game left while paused must still finish its change of scene.
    co_await Engine::RealSeconds(kSettleSeconds);
    // Cleared before the events, so an OnSceneReady handler can request the next load at once.
    _isLoading = false;
    if (_showLoadingScreen && target->sceneType != GameSceneType::Menu) {
        EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(target, false);
    }
    EventManager::Get<GameEvent::OnSceneReady>().Invoke(_currentlyLoadedScene);
}

}  // namespace Velmora
