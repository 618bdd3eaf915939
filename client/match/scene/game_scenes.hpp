#pragma once

namespace Velmora {

class GameRegistry;

// For every game of the registry: its final-score burst, and a stand-in scene under its
// scene name (a PlaceholderGameController with the game's scoring setup, so a match runs on
// the clock alone), replaced by the game's own scene where it has one. Safe to call again.
void RegisterGameScenes(const GameRegistry& games);

}  // namespace Velmora
