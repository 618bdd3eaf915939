#pragma once

#include <string_view>

#include "engine/math/vector.hpp"

namespace Velmora {

// Prefabs every game scene finds beside the gameplay managers: the floating score
// numbers the scoring tables name, and the burst the final score screen plays.
inline constexpr std::string_view kScoreNumberPositive = "ScoreNumberPositive";
inline constexpr std::string_view kScoreNumberNegative = "ScoreNumberNegative";

// Registers (again, harmlessly) every prefab above and each game's final-score burst.
void RegisterGameplayPrefabs();

// The accent colour a game's final-score burst is drawn in, by the burst's prefab name;
// white for a name no game uses.
Engine::Color FinalScoreBurstColor(std::string_view prefabName);

}  // namespace Velmora
