/*
 * Registers two callbacks under the match-3 scene name: one builds the tutorial, the other
 * attaches the player that performs its gestures.
 */
#include "client/games/match3/tutorial/match3_tutorial_install.hpp"

#include "client/games/match3/match3_scene.hpp"
#include "client/games/match3/tutorial/match3_game_tutorial.hpp"
#include "client/games/match3/tutorial/match3_tutorial_player.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/in_game_tutorial_builder.hpp"

namespace Velmora::Match3 {

void InstallMatch3Tutorial() {
    // Neither callback captures anything, so both stay usable after this function returns. The
    // second finds the running manager itself at the time it is called.
    GameTutorialRegistry::Install(kSceneName,
                                  {[](Engine::Scene&) {
                                       BuildInGameTutorial<Match3GameTutorial>(
                                           Match3GameTutorial::kName, "match3TutorialCompleted");
                                   },
                                   [] { Match3TutorialPlayer::AttachToRunningGame(); }});
}

}  // namespace Velmora::Match3
