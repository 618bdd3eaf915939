/*
 * Builds a BoardModel from text so that tests can draw a board as it looks. Each row string
 * becomes one y, starting at 0, and each symbol in it takes the next x.
 */
#pragma once

#include <string>
#include <vector>

#include "client/games/bubble/model/board_model.hpp"

namespace Velmora::Bubble::Testing {

// A board from rows of symbols (CellSymbol letters, '.' empty); spaces are ignored,
// so rows can be drawn offset as they sit.
inline BoardModel BoardFromText(const std::vector<std::string>& rows, int sizeX = 4) {
    // The board is exactly as high as the number of rows given.
    BoardModel board(GridGeometry{sizeX, {}}, static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        int x = 0;
        for (char c : rows[static_cast<std::size_t>(y)]) {
            // Skipped before x advances, so " B .N" puts B at x 0, leaves x 1 empty and puts N at
            // x 2.
            if (c == ' ') continue;
            std::optional<BubbleCell> cell;
            switch (c) {
                case 'B':
                    cell = BubbleCell{BubbleKind::Color, 0};
                    break;
                case 'N':
                    cell = BubbleCell{BubbleKind::Color, 1};
                    break;
                case 'P':
                    cell = BubbleCell{BubbleKind::Color, 2};
                    break;
                case 'W':
                    cell = BubbleCell{BubbleKind::Color, 3};
                    break;
                case '*':
                    // Specials have no colour of their own, so the colour index is -1.
                    cell = BubbleCell{BubbleKind::Bomb, -1};
                    break;
                case '=':
                    cell = BubbleCell{BubbleKind::Direction, -1};
                    break;
                case '@':
                    cell = BubbleCell{BubbleKind::ColorChange, -1};
                    break;
                // '.' and unknown symbols leave the cell empty but still use up a column.
                default:
                    break;
            }
            board.Set({x, y}, cell);
            ++x;
        }
    }
    return board;
}

}  // namespace Velmora::Bubble::Testing
