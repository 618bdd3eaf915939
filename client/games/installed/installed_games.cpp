#include "client/games/installed/installed_games.hpp"

#include "client/games/bubble/bubble_module.hpp"
#include "client/games/match3/match3_module.hpp"
#include "client/games/runner/runner_module.hpp"
#include "client/games/solitaire/solitaire_module.hpp"

namespace Velmora {

const GameRegistry& InstalledGames() {
    // One line per game (and its library in this folder's CMakeLists.txt).
    static const GameRegistry games{
        &Match3::Module(),
        &Solitaire::Module(),
        &Bubble::Module(),
        &Runner::Module(),
    };
    return games;
}

}  // namespace Velmora
