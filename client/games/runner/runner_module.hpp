#pragma once

#include <cstdint>

#include "client/games/registry/game_module.hpp"

namespace Velmora::Runner {

// The runner as the client lists it (command name "runner").
const GameModule& Module();

// Bumped whenever a change could make the same inputs score differently (see GameModule).
inline constexpr std::uint32_t kRulesVersion = 1;

}  // namespace Velmora::Runner
