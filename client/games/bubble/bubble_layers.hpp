#pragma once

#include <cstdint>
#include <string_view>

namespace Velmora::Bubble {

// Physics layers and tags of the bubble scene.
namespace Layers {
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Bubble = 11;
inline constexpr int Borders = 12;         // side walls and ceiling
inline constexpr int LaunchedBubble = 13;  // held or in flight: outside searches and casts
inline constexpr int FallingBubble = 14;
inline constexpr int Zones = 15;  // death zone and bottom border
inline constexpr std::uint32_t Mask(int layer) {
    return 1u << layer;
}
// Layers the neighbour and blast searches look at.
inline constexpr std::uint32_t kBubbleSearch = Mask(IgnoreRaycast) | Mask(Bubble);
// Layers the aim casts look at.
inline constexpr std::uint32_t kAimCast = Mask(Bubble) | Mask(Borders);
}  // namespace Layers

namespace Tags {
inline constexpr std::string_view Bubble = "Bubble";
inline constexpr std::string_view Border = "Border";
inline constexpr std::string_view TopBorder = "TopBorder";
inline constexpr std::string_view BottomBorder = "BottomBorder";
}  // namespace Tags

// The radius of a bubble's collider: with cells one unit apart, an overlap of radius 1
// finds exactly the 6 touching cells, and one of radius 2 exactly the two rings around.
inline constexpr float kBubbleColliderRadius = 0.45f;

}  // namespace Velmora::Bubble
