#pragma once

#include <string_view>

namespace Velmora::Engine {
class Button;
class GameObject;
}  // namespace Velmora::Engine

namespace Velmora::Bubble {

class BubbleManager;
class InputReader;
class SpawnContainer;
class CannonContainer;
class DeathZoneBorder;

// The objects of the bubble game scene.
struct BubbleScene {
    Engine::GameObject* root = nullptr;
    BubbleManager* manager = nullptr;
    InputReader* input = nullptr;
    CannonContainer* cannon = nullptr;
    SpawnContainer* spawn = nullptr;
    DeathZoneBorder* deathZone = nullptr;
    Engine::Button* swapButton = nullptr;
};

inline constexpr std::string_view kSceneName = "OrbitPopperGame";
inline constexpr std::string_view kSwapButtonName = "SwapButton";
// Rows from this one down lie in the death zone.
inline constexpr int kDeathZoneRow = 13;

// The effects colour bubbles play where they pop and where a shot bounces or lands.
inline constexpr std::string_view kBlastEffect = "BubbleBlast";
inline constexpr std::string_view kImpactEffect = "BubbleImpact";

// Registers the bubble prefabs ("Bubble0" … "Bubble3", "BombBubble", "DirectionBubble",
// "ColorChangeBubble") and the two effects; done by RegisterBubbleScene too.
void RegisterBubblePrefabs();
// Builds the board, walls, zones, holders, pools and controllers in the scene being
// built, with the assets under content/settings/bubble.
BubbleScene BuildBubbleScene();
// Registers the scene under kSceneName, the name the game description loads.
void RegisterBubbleScene();

}  // namespace Velmora::Bubble
