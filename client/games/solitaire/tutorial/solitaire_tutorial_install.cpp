/*
 * Registers two callbacks under the solitaire scene's name, one that builds the lessons and one
 * that attaches the player that works through them by touch.
 */
#include "client/games/solitaire/tutorial/solitaire_tutorial_install.hpp"

#include "client/games/solitaire/solitaire_scene.hpp"
#include "client/games/solitaire/tutorial/solitaire_game_tutorial.hpp"
#include "client/games/solitaire/tutorial/solitaire_tutorial_player.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/in_game_tutorial_builder.hpp"

namespace Velmora::Solitaire {

void InstallSolitaireTutorial() {
    // Nothing is built at this point; the registry keeps both callbacks for later, and the second
    // needs a running manager to have any effect.
    GameTutorialRegistry::Install(
        kSceneName, {[](Engine::Scene&) {
                         BuildInGameTutorial<SolitaireGameTutorial>(SolitaireGameTutorial::kName,
                                                                    "solitaireTutorialCompleted");
                     },
                     [] { SolitaireTutorialPlayer::AttachToRunningGame(); }});
}

}  // namespace Velmora::Solitaire
