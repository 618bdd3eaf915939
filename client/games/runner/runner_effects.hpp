#pragma once

#include <string_view>

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Runner {

// The runner's pooled effects, by prefab name.
namespace RunnerEffects {

inline constexpr std::string_view kCoin = "RunnerCoinVFX";
inline constexpr std::string_view kBonus = "RunnerBonusVFX";
inline constexpr std::string_view kBumperSmash = "RunnerBumperSmashVFX";
inline constexpr std::string_view kHit = "RunnerHitVFX";

// Registers the effect prefabs (each a BurstEffect that goes back to its pool when done)
// and readies a few of each under parent, so the first pick-up makes nothing new.
void RegisterPrefabs(Engine::GameObject* parent);

}  // namespace RunnerEffects
}  // namespace Velmora::Runner
