/*
 * Registers two callbacks under the bubble scene's name: one builds the tutorial around
 * BubbleGameTutorial, the other attaches the component that plays it by simulated touches. Neither
 * runs here; the registry holds them for later.
 */
#include "client/games/bubble/tutorial/bubble_tutorial_install.hpp"

#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/tutorial/bubble_game_tutorial.hpp"
#include "client/games/bubble/tutorial/bubble_tutorial_player.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/in_game_tutorial_builder.hpp"

namespace Velmora::Bubble {

void InstallBubbleTutorial() {
    GameTutorialRegistry::Install(kSceneName,
                                  {[](Engine::Scene&) {
                                       // The scene argument is not used; the builder gets only the
                                       // two names.
                                       BuildInGameTutorial<BubbleGameTutorial>(
                                           BubbleGameTutorial::kName, "bubbleTutorialCompleted");
                                   },
                                   [] { BubbleTutorialPlayer::AttachToRunningGame(); }});
}

}  // namespace Velmora::Bubble
