/*
 * Keeps tutorial hooks by scene name and wraps the scene's registered builder so that building the
 * scene also attaches its tutorial. The scene must already be registered, or Install logs an error
 * and changes nothing. The same map answers Has, which FirstMatchRoad calls through the callback
 * set here.
 */
#include "client/tutorials/engine/game_tutorial_registry.hpp"

#include <map>
#include <string>

#include "client/core/scenes/game_so.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/log/log.hpp"

namespace Velmora {
namespace {

std::map<std::string, GameTutorialHooks, std::less<>>& Installed() {
    static std::map<std::string, GameTutorialHooks, std::less<>> installed;
    return installed;
}

}  // namespace

void GameTutorialRegistry::Install(std::string_view sceneName, GameTutorialHooks hooks) {
    const Engine::SceneBuilder* found = Engine::SceneRegistry::Find(sceneName);
    if (!found) {
        Engine::Log::Error("Game tutorial for unknown scene " + std::string(sceneName));
        return;
    }
    // Must be read before the assignment below adds the name. A scene already in the map keeps its
    // wrapped builder, since wrapping it again would run attach twice per build.
    const bool reinstalled = Installed().contains(sceneName);
    Installed()[std::string(sceneName)] = hooks;
    if (!reinstalled) {
        // The game's own build first, then its tutorial, read from the hooks at build time.
        Engine::SceneRegistry::Register(
            std::string(sceneName),
            [build = *found, name = std::string(sceneName)](Engine::Scene& scene) {
                build(scene);
                const auto hooks = Installed().find(name);
                if (hooks != Installed().end() && hooks->second.attach) hooks->second.attach(scene);
            });
    }
    FirstMatchRoad::SetTutorialAvailable(
        [](const GameSO& game) { return Has(game.sceneReference); });
}

bool GameTutorialRegistry::Has(std::string_view sceneName) {
    return Installed().contains(sceneName);
}

void GameTutorialRegistry::AttachPlayer(std::string_view sceneName) {
    const auto found = Installed().find(sceneName);
    // A hook may be left empty, and calling an empty std::function throws, hence the second test.
    if (found != Installed().end() && found->second.attachPlayer) found->second.attachPlayer();
}

void GameTutorialRegistry::Clear() {
    Installed().clear();
    FirstMatchRoad::SetTutorialAvailable(nullptr);
}

}  // namespace Velmora
