#pragma once

#include "client/games/registry/game_module.hpp"

namespace Velmora::Bubble {

// The bubble shooter as the client lists it (command name "bubble").
const GameModule& Module();

}  // namespace Velmora::Bubble
