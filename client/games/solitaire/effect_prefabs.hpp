#pragma once

#include <string_view>

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Solitaire {

// The solitaire's particle effects, as prefabs for the object pool. Each instance gives
// itself back to its pool when its particles are gone.
namespace EffectPrefabs {

inline constexpr std::string_view kStarParticles =
    "SolitaireStarParticles";                                             // first on a foundation
inline constexpr std::string_view kKingBackVFX = "SolitaireKingBackVFX";  // behind a completed king
inline constexpr std::string_view kKingFrontVFX = "SolitaireKingFrontVFX";  // over its face
inline constexpr std::string_view kVictoryVFX = "SolitaireVictoryVFX";      // the won game

// Registers (or re-registers) the four prefabs.
void Register();

// Plays every particle effect of an instance from the start.
void Play(Engine::GameObject& instance);

}  // namespace EffectPrefabs
}  // namespace Velmora::Solitaire
