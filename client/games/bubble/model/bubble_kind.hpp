#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Bubble {

enum class BubbleKind { Color, Bomb, Direction, ColorChange };

// What a board cell holds: a colour bubble (colour 0 to 3) or a special one.
struct BubbleCell {
    BubbleKind kind = BubbleKind::Color;
    int color = -1;
    constexpr bool operator==(const BubbleCell&) const = default;
    constexpr bool IsSpecial() const { return kind != BubbleKind::Color; }
};

// Template names: "Bubble0" … "Bubble3" for colours, "BombBubble", "DirectionBubble",
// "ColorChangeBubble" for the specials; layouts may also name "Random Bubble".
inline constexpr std::string_view kRandomBubbleName = "Random Bubble";
std::optional<BubbleCell> CellFromTemplateName(std::string_view name);
std::string TemplateNameOf(const BubbleCell& cell);
// One character per kind and colour, for printed boards and logs: colours B (blue),
// N (brown), P (pink), W (white); bomb *, line =, colour change @; '.' for empty.
char CellSymbol(const std::optional<BubbleCell>& cell);
// The colour's name on screen and in quests' terms ("blue", "brown", "pink", "white").
std::string_view ColorName(int color);

}  // namespace Velmora::Bubble
