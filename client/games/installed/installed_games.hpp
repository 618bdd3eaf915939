#pragma once

#include "client/games/registry/game_registry.hpp"

namespace Velmora {

// The games this client is built with, in the order a person reads them.
const GameRegistry& InstalledGames();

}  // namespace Velmora
