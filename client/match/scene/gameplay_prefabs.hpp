#pragma once

#include <string_view>

#include "engine/math/vector.hpp"

namespace Velmora {

// Prefabs every game scene finds beside the gameplay managers: the floating score
// numbers the scoring tables name, and the bursts the final score screen plays.
inline constexpr std::string_view kScoreNumberPositive = "ScoreNumberPositive";
inline constexpr std::string_view kScoreNumberNegative = "ScoreNumberNegative";

// Registers (again, harmlessly) every prefab above.
void RegisterGameplayPrefabs();

// Registers a game's final-score burst under its prefab name: one look for every game, each
// in its own accent colour.
void RegisterFinalScoreBurst(std::string_view prefabName, Engine::Color color);

}  // namespace Velmora
