#pragma once

#include "client/games/registry/game_module.hpp"

namespace Velmora::Runner {

// The runner as the client lists it (command name "runner").
const GameModule& Module();

}  // namespace Velmora::Runner
