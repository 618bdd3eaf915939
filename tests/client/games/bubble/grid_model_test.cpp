/*
 * Checks the staggered bubble grid and the board rules built on it. The geometry tests fix how
 * cells map to world positions and which six cells touch a given one. The board tests then use
 * small text boards to check what depends on that adjacency: which cells hang loose, which ones a
 * shot pops and where a bubble can settle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/games/bubble/board_text.hpp"

namespace Velmora::Bubble::Testing {
namespace {

using Cells = std::vector<GridPosition>;

TEST(BubbleGridGeometry, CellsSitOnOffsetRowsAndWorldToGridKeepsItsRightShift) {
    GridGeometry g{10, {0, 5}};
    struct Case {
        GridPosition cell;
        Engine::Vector2 world;
        GridPosition roundTrip;
    };
    // With 10 columns and origin (0, 5), even rows start at x = -4.5, odd rows at -5, and world y
    // is 5 minus the row. Going back, the even-row cases are exact while odd rows come out one
    // column further right: (5, 3) returns as (6, 3). Cell (9, 1) stays at 9, the last column of
    // its row.
    const Case cases[] = {
        {{0, 0}, {-4.5f, 5}, {0, 0}}, {{8, 0}, {3.5f, 5}, {8, 0}},  {{0, 1}, {-5, 4}, {1, 1}},
        {{9, 1}, {4, 4}, {9, 1}},     {{4, 2}, {-0.5f, 3}, {4, 2}}, {{5, 3}, {0, 2}, {6, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        EXPECT_EQ(g.GridToWorldPos(c.cell), c.world);
        EXPECT_EQ(g.WorldToGridPos(g.GridToWorldPos(c.cell)), c.roundTrip);
    }
    for (int y = 0; y < 6; ++y) EXPECT_EQ(g.GetMaxRowWidth(y), y % 2 ? 10 : 9);
    EXPECT_EQ(g.BoundBorders({-3, -2}), (GridPosition{0, 0}));
    EXPECT_EQ(g.BoundBorders({12, 1}), (GridPosition{9, 1}));
    EXPECT_EQ(g.BoundBorders({9, 2}), (GridPosition{8, 2}));
}

TEST(BubbleGridGeometry, NeighbourSlotsFollowRowParity) {
    // Slots run clockwise from the upper left: upper left, upper right, right, lower right, lower
    // left, left. The diagonal neighbours of an even row use x and x + 1, those of an odd row x -
    // 1 and x, because odd rows sit half a cell further left.
    const std::pair<GridPosition, Cells> cases[] = {
        {{3, 2}, {{3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 2}}},
        {{3, 1}, {{2, 0}, {3, 0}, {4, 1}, {3, 2}, {2, 2}, {2, 1}}},
    };
    for (const auto& [cell, expected] : cases) {
        Cells found;
        for (int slot = 0; slot < 6; ++slot)
            found.push_back(GridGeometry::NeighbourCell(cell, slot));
        EXPECT_EQ(found, expected);
    }
}

TEST(BubbleGridGeometry, GridNeighboursAreExactlyTheCellsOneStepAway) {
    GridGeometry g{10, {0, 0}};
    for (int y = 1; y < 5; ++y) {
        for (int x = 1; x < g.GetMaxRowWidth(y) - 1; ++x) {
            for (int slot = 0; slot < 6; ++slot) {
                GridPosition n = GridGeometry::NeighbourCell({x, y}, slot);
                float d = Engine::Vector2::Distance(g.GridToWorldPos({x, y}), g.GridToWorldPos(n));
                // Side neighbours are 1 apart and diagonal ones sqrt(0.25 + 1), about 1.118. The
                // next nearest cells are about 1.8 away, so 1.2 separates the two groups.
                EXPECT_LT(d, 1.2f) << x << "," << y << " slot " << slot;
            }
        }
    }
}

struct HangingCase {
    const char* name;
    std::vector<std::string> rows;
    Cells hanging;
};

TEST(BubbleBoardModel, HangingCellsAreThoseCutOffFromTheTopRow) {
    // The lists are compared in order, so the island must report row 3 before row 2. In "held by
    // one diagonal" the W at (2, 3) hangs on through (1, 2) and (1, 1) to (0, 0). In "no neighbour
    // beyond the row end" the W at (3, 3) would need (2, 2), which is empty, or (3, 2), which a
    // three-cell row does not have.
    const HangingCase cases[] = {
        {"all attached", {" B B B", "N N N N", " P P P"}, {}},
        {"empty board", {" . . .", ". . . ."}, {}},
        {"island below a gap",
         {" B . .", ". . . .", " . P .", ". W W ."},
         {{1, 3}, {2, 3}, {1, 2}}},
        {"held by one diagonal", {" B . .", ". B . .", " . B .", ". . W ."}, {}},
        {"no neighbour beyond the row end", {" B . .", ". B . .", " . B .", ". . . W"}, {{3, 3}}},
        {"cut chain", {" B . .", "B . . .", " . . .", ". N . ."}, {{1, 3}}},
        {"top row never falls", {" . W .", ". . . ."}, {}},
        {"two sides, one anchor", {" . . B", ". . . N", " P P P", "W . . ."}, {}},
    };
    for (const HangingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoardFromText(c.rows).HangingCells(), c.hanging);
    }
}

TEST(BubbleBoardModel, MatchGroupsTakeTheColourAndTouchingSpecials) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        GridPosition shot;
        int color;
        std::size_t popped;
    };
    // The expected size includes the shot itself, and a group below three gives 0. In "specials do
    // not chain" the shot at (1, 1) touches the specials at (0, 0) and (1, 0) but not (2, 0),
    // hence 3. In "long chain" the shot joins (2, 2), (3, 1) and the three cells of the top row,
    // hence 6.
    const Case cases[] = {
        {"two plus the shot", {" B B .", ". . . ."}, {1, 1}, 0, 3},
        {"a different colour", {" B B .", ". . . ."}, {1, 1}, 1, 0},
        {"one plus a bomb", {" B * .", ". . . ."}, {1, 1}, 0, 3},
        {"specials do not chain", {" * * *", ". . . ."}, {1, 1}, 0, 3},
        {"only one touching", {" B . .", ". . . ."}, {1, 1}, 0, 0},
        {"long chain", {" P P P", ". . . P", " . . P"}, {2, 3}, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoardFromText(c.rows).MatchGroup(c.shot, c.color).size(), c.popped);
    }
}

TEST(BubbleBoardModel, BestAvailableNearProbesNineCellsAndKeepsTheNearest) {
    BoardModel board = BoardFromText({" B B B", "B B B B", " . . ."});
    Engine::Vector2 below = board.Geometry().GridToWorldPos({1, 1}) + Engine::Vector2{0, -0.55f};
    GridPosition got = board.BestAvailableNear(below);
    EXPECT_EQ(got.y, 2);
    // The point lies straight below (1, 1), midway between (0, 2) and (1, 2), so either is a
    // correct nearest cell.
    EXPECT_TRUE(got.x == 0 || got.x == 1);
    EXPECT_FALSE(board.IsOccupied(got));

    BoardModel full = BoardFromText({" B B B", "B B B B", " B B B"});
    EXPECT_EQ(full.BestAvailableNear(full.Geometry().GridToWorldPos({1, 1})),
              (GridPosition{-1, -1}));
}

TEST(BubbleBoardModel, SetGrowsTheBoardRowByRow) {
    BoardModel board(GridGeometry{10, {}}, 2);
    board.Set({4, 5}, BubbleCell{BubbleKind::Color, 1});
    // Writing to row 5 of a two-row board creates the rows between as well, and the widths keep
    // alternating 9 and 10.
    ASSERT_EQ(board.RowCount(), 6);
    for (int y = 0; y < 6; ++y) EXPECT_EQ(board.RowWidth(y), y % 2 ? 10 : 9);
    board.Set({9, 4}, BubbleCell{});
    EXPECT_EQ(board.OccupiedCount(), 1) << "a cell beyond a row's width is ignored";
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
