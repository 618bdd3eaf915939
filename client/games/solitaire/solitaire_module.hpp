#pragma once

#include "client/games/registry/game_module.hpp"

namespace Velmora::Solitaire {

// The solitaire as the client lists it (command name "solitaire").
const GameModule& Module();

}  // namespace Velmora::Solitaire
