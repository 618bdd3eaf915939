/*
 * Registers each game's scene and teaches the match recorder to name the game behind a scene. A
 * first pass over the registry registers bursts and scenes, and a second copies scene names,
 * command names and rules versions into a table that the recorder's resolver owns.
 */
#include "client/match/scene/game_scenes.hpp"

#include <string>
#include <utility>
#include <vector>

#include "client/core/scenes/game_so.hpp"
#include "client/games/registry/game_registry.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "client/match/scene/gameplay_prefabs.hpp"
#include "client/match/scene/placeholder_game_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"

namespace Velmora {

void RegisterGameScenes(const GameRegistry& games) {
    for (const GameModule* game : games) {
        if (!game->finalScoreVFX.empty())
            RegisterFinalScoreBurst(game->finalScoreVFX, game->finalScoreColor);
        Engine::SceneRegistry::Register(std::string(game->sceneName),
                                        [setUp = game->setUpScoring](Engine::Scene& scene) {
                                            Engine::GameObject::Create(scene.Name())
                                                .AddComponent<PlaceholderGameController>()
                                                .SetScoringSetup(setUp);
                                        });
        if (game->registerScene) game->registerScene();
    }
    // By value: the registry may be a temporary.
    std::vector<std::pair<std::string, Replay::RecordedGame>> named;
    for (const GameModule* game : games) {
        named.push_back(
            {std::string(game->sceneName), {std::string(game->commandName), game->rulesVersion}});
    }
    Replay::MatchRecorder::Main().SetGameResolver(
        [named = std::move(named)](const GameSO& scene) -> std::optional<Replay::RecordedGame> {
            // The command name becomes the id in the record. A scene outside the table yields
            // nullopt, and MatchRecorder::Begin then records nothing.
            for (const auto& [sceneName, game] : named) {
                if (sceneName == scene.sceneReference) return game;
            }
            return std::nullopt;
        });
}

}  // namespace Velmora
