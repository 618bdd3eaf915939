#include "client/shell/initialization_loader.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_scene_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

void InitializationLoader::OnEnable() {
    if (started_) return;
    started_ = true;
    if (!_managersScene || !_menuToLoad) {
        Engine::Log::Error("InitializationLoader needs the managers scene and the menu");
        return;
    }
    // Not owned by this component: the first scene unloads itself at the end.
    Engine::Scheduler::Main().Spawn(LoadManagersThenMenu());
}

Engine::Task<> InitializationLoader::LoadManagersThenMenu() {
    GameSceneSO* menu = _menuToLoad;
    // The first scene is build index 0 when it is registered first; its own scene is
    // the one to go in any case.
    const std::uint64_t firstScene = GetGameObject().GetScene().Handle();
    Engine::SceneLoad managers =
        Engine::SceneManager::LoadAsync(_managersScene->sceneReference, kManagersPriority);
    co_await managers;
    EventManager::Get<GameEvent::OnLoadMenu>().Invoke(menu, true);
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        if (scene->Handle() == firstScene) Engine::SceneManager::UnloadAsync(*scene);
    }
}

}  // namespace Velmora
