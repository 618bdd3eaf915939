/*
 * Deals a board from a seed without a scene and prints it as text, reading the finished model
 * through its bounds and cell lookup.
 */
#include "client/games/match3/model/board_printer.hpp"

#include <ostream>
#include <string>

#include "client/games/match3/model/match3_board.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3 {
namespace {

// For example 7 gives '7', 12 gives 'c' and -2 gives 'B'; types outside these ranges give '?'.
char TypeCharacter(int type) {
    if (type >= 0 && type < 10) return static_cast<char>('0' + type);
    if (type >= 10 && type < 36) return static_cast<char>('a' + (type - 10));
    if (type < 0 && type >= -26) return static_cast<char>('A' + (-type - 1));
    return '?';
}

}  // namespace

void WriteBoardGrid(const Match3Board& board, std::ostream& out) {
    const CellBounds bounds = board.Bounds();
    // Both loops include their far end because size is highest minus lowest: columns 0 to 6 have
    // size 6 but need seven characters.
    for (int y = bounds.position.y + bounds.size.y; y >= bounds.position.y; --y) {
        std::string row;
        for (int x = bounds.position.x; x <= bounds.position.x + bounds.size.x; ++x) {
            const BoardCell* cell = board.FindCell({x, y});
            if (!cell) {
                row += '.';
            } else if (!cell->ContainingGem) {
                row += ' ';
            } else {
                row += TypeCharacter(cell->ContainingGem->GemType());
            }
        }
        out << row << '\n';
    }
}

bool PrintBoard(std::int32_t seed, std::ostream& out) {
    std::string error;
    const auto content = Match3Content::Load(error);
    if (!content) {
        Engine::Log::Error("match-3 board: " + error);
        return false;
    }
    // Seeding comes before the board is built and dealt, so its draws follow from the seed.
    Engine::SharedRandom::Seed(seed);
    Match3Board board(content->Settings, content->Scoring);
    const int index = board.Initialize();
    out << "board " << index << '\n';
    WriteBoardGrid(board, out);
    return true;
}

}  // namespace Velmora::Match3
