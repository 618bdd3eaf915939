/*
 * Installs the tutorials of the four games with one call each; a new game needs its own line here,
 * as the calls are not derived from InstalledGames.
 */
#include "client/games/installed/installed_tutorials.hpp"

#include "client/games/bubble/tutorial/bubble_tutorial_install.hpp"
#include "client/games/match3/tutorial/match3_tutorial_install.hpp"
#include "client/games/runner/tutorial/runner_tutorial_install.hpp"
#include "client/games/solitaire/tutorial/solitaire_tutorial_install.hpp"

namespace Velmora {

void InstallGameTutorials() {
    Match3::InstallMatch3Tutorial();
    Solitaire::InstallSolitaireTutorial();
    Runner::InstallRunnerTutorial();
    Bubble::InstallBubbleTutorial();
}

}  // namespace Velmora
