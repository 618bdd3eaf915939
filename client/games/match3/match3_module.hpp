#pragma once

#include "client/games/registry/game_module.hpp"

namespace Velmora::Match3 {

// The match-3 game as the client lists it (command name "match3").
const GameModule& Module();

}  // namespace Velmora::Match3
