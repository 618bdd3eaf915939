/*
 * Prints the opening board and cannon colours for a seed: choose a layout, fill its random cells,
 * count the colours, draw two. The draws share one generator, so the seed fixes the output only
 * while these steps keep their order. An extra draw in between would change what is drawn after
 * it.
 */
#include "client/games/bubble/model/board_printer.hpp"

#include "client/games/bubble/model/color_tally.hpp"
#include "client/games/bubble/model/layout_placer.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Bubble {

namespace {

void RecountFrom(const BoardModel& board, ColorTally& tally) {
    // Only the counts are cleared, so after a recount the second GenerateColor call still
    // remembers the first colour.
    tally.ClearCounts();
    for (GridPosition p : board.OccupiedCells()) {
        auto cell = board.Get(p);
        if (cell->kind == BubbleKind::Color) tally.AddColor(cell->color);
    }
}

}  // namespace

bool PrintBoard(std::int32_t seed, std::ostream& out) {
    auto settings = BubbleSettingsSO::Load();
    if (!settings) {
        out << "error: the bubble content (settings/bubble/BubbleSettings.json) cannot be read\n";
        return false;
    }
    Engine::SharedRandom::Seed(seed);
    // Index 0 is even and selects a regular layout. The pointer is not null, because Load fails
    // when that list is empty.
    const LevelSettingsSO* level = settings->GetRandomLevel(0);
    auto cells = ResolveLayout(*level, settings->_availableBubbles);
    BoardModel board = ToBoardModel(*level, cells);

    ColorTally tally;
    RecountFrom(board, tally);
    auto recount = [&board](ColorTally& t) { RecountFrom(board, t); };
    int first = tally.GenerateColor(recount);
    int second = tally.GenerateColor(recount);

    out << "layout: " << level->name << "\n";
    for (int y = 0; y < board.RowCount(); ++y) {
        std::string line = (y % 2 == 0) ? " " : "";
        for (int x = 0; x < board.RowWidth(y); ++x) {
            if (x > 0) line += ' ';
            line += CellSymbol(board.Get({x, y}));
        }
        out << line << "\n";
    }
    out << "cannon: " << CellSymbol(BubbleCell{BubbleKind::Color, first}) << ' '
        << CellSymbol(BubbleCell{BubbleKind::Color, second}) << "\n";
    return true;
}

}  // namespace Velmora::Bubble
