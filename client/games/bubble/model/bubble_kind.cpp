/*
 * Translates bubble cells to and from template names, and into symbols and colour names for
 * display. The two name functions undo each other for the specials and for colours 0 to 3; the
 * display functions have a fallback for other colours.
 */
#include "client/games/bubble/model/bubble_kind.hpp"

namespace Velmora::Bubble {

std::optional<BubbleCell> CellFromTemplateName(std::string_view name) {
    if (name == "BombBubble") return BubbleCell{BubbleKind::Bomb, -1};
    if (name == "DirectionBubble") return BubbleCell{BubbleKind::Direction, -1};
    if (name == "ColorChangeBubble") return BubbleCell{BubbleKind::ColorChange, -1};
    constexpr std::string_view prefix = "Bubble";
    // The length test admits exactly one character after the prefix. "Bubble2" gives colour 2,
    // "Bubble12" and "Random Bubble" fail here, and "Bubble4" fails the digit test.
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix) {
        char digit = name.back();
        if (digit >= '0' && digit <= '3') return BubbleCell{BubbleKind::Color, digit - '0'};
    }
    return std::nullopt;
}

std::string TemplateNameOf(const BubbleCell& cell) {
    switch (cell.kind) {
        case BubbleKind::Bomb:
            return "BombBubble";
        case BubbleKind::Direction:
            return "DirectionBubble";
        case BubbleKind::ColorChange:
            return "ColorChangeBubble";
        case BubbleKind::Color:
            break;
    }
    // The colour is not checked: the default of -1 gives "Bubble-1", which CellFromTemplateName
    // does not accept.
    return "Bubble" + std::to_string(cell.color);
}

char CellSymbol(const std::optional<BubbleCell>& cell) {
    if (!cell) return '.';
    switch (cell->kind) {
        case BubbleKind::Bomb:
            return '*';
        case BubbleKind::Direction:
            return '=';
        case BubbleKind::ColorChange:
            return '@';
        case BubbleKind::Color:
            break;
    }
    static constexpr char kColors[] = {'B', 'N', 'P', 'W'};
    return cell->color >= 0 && cell->color < 4 ? kColors[cell->color] : '?';
}

std::string_view ColorName(int color) {
    static constexpr std::string_view kNames[] = {"blue", "brown", "pink", "white"};
    return color >= 0 && color < 4 ? kNames[color] : "other";
}

}  // namespace Velmora::Bubble
