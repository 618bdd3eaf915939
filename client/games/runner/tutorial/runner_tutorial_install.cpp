/*
 * Registers two callbacks under the runner scene's name: one prepares the scene's tracks and then
 * builds the tutorial, the other attaches the component that plays the lessons.
 */
#include "client/games/runner/tutorial/runner_tutorial_install.hpp"

#include "client/games/runner/runner_scene.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/tutorial/runner_game_tutorial.hpp"
#include "client/games/runner/tutorial/runner_tutorial_player.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/in_game_tutorial_builder.hpp"
#include "engine/core/scene.hpp"

namespace Velmora::Runner {

void InstallRunnerTutorial() {
    GameTutorialRegistry::Install(
        kSceneName, {[](Engine::Scene& scene) {
                         // Each root gives at most one track, as the search returns a single
                         // component. Tracks come before the tutorial because their start must be
                         // chosen before the scene wakes.
                         for (Engine::GameObject* root : scene.RootObjects()) {
                             if (auto* track = root->GetComponentInChildren<TrackManager>(true))
                                 RunnerGameTutorial::UseTutorialStart(*track);
                         }
                         BuildInGameTutorial<RunnerGameTutorial>(RunnerGameTutorial::kName,
                                                                 "runnerTutorialCompleted");
                     },
                     [] { RunnerTutorialPlayer::AttachToRunningGame(); }});
}

}  // namespace Velmora::Runner
