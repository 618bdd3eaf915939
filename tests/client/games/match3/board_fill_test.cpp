/*
 * Checks how match-3 boards are filled at the start, both for the loaded content and for small
 * hand-made boards. Many tests seed the shared generator, build a board with Initialize, then seed
 * it again and replay the draws or compare generator states. That pins the order and number of
 * draws as well as the gems, so a change in either shows up even where the board still looks
 * valid. Other tests cover placed gems, spawner registration and the mapping from world positions
 * to cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "client/games/match3/model/board_printer.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "engine/random/shared_random.hpp"
#include "tests/client/games/match3/board_fixture.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SharedRandom;
using Testing::FixtureScoring;
using Testing::FixtureSettings;
using Testing::FixtureTemplates;
using Testing::MakeBoard;

class ShippedBoards : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        content = Match3Content::Load(error);
        // When loading fails, this fatal check keeps GoogleTest from running the test body, which
        // dereferences content without testing it.
        ASSERT_TRUE(content) << error;
    }
    std::unique_ptr<Match3Content> content;
};

// Counts the cells that the fill has to generate: a placer with a preset gem needs no draw, so it
// is left out.
int EmptyPlayableCells(const BoardSettingsSO& board) {
    int count = 0;
    for (const auto& tile : board._board.Placers) {
        if (!tile.PlacedGem) ++count;
    }
    return count;
}

// The generator's position after `draws` calls from a fresh seeding.
Engine::RandomGenerator::State StateAfterDraws(int seed, int draws) {
    SharedRandom::Seed(seed);
    // The bounds are arbitrary. The comparisons rely on a RangeInt call moving the state on by the
    // same amount whatever its range.
    for (int i = 0; i < draws; ++i) SharedRandom::RangeInt(0, 2);
    return SharedRandom::State();
}

TEST_F(ShippedBoards, ContentKeepsTheRulesTheCodeRelies) {
    ASSERT_GE(content->Boards.size(), 3u);
    std::set<std::size_t> sizes;
    for (const BoardSettingsSO& board : content->Boards) {
        SCOPED_TRACE(board.Name);
        sizes.insert(board._board.Placers.size());
        std::set<int> colours;
        for (const GemTemplate* gem : board._gemsAvailable) {
            EXPECT_GE(gem->GemType, 0);
            colours.insert(gem->GemType);
        }
        // A run to the left and a run below can rule out two different colours for one cell, so
        // three distinct colours still leave a choice.
        EXPECT_GE(colours.size(), 3u);
        std::set<int> lineTypes, colourTypes;
        for (const GemTemplate* bonus : board._bonusAvailable) {
            // Colour types are zero or above and bonus types below zero, so the sign of a type
            // tells them apart; the run checks further down skip negative types on that basis.
            EXPECT_LT(bonus->GemType, 0);
            EXPECT_TRUE(bonus->Name == "LineBonus" || bonus->Name == "ColorBonus");
            (bonus->Kind == GemKind::LineClear ? lineTypes : colourTypes).insert(bonus->GemType);
            // Every shape holds a straight run of three, so a fresh board is idle.
            for (const MatchShape& shape : bonus->Shapes) {
                bool hasRun = false;
                for (Cell c : shape.Cells) {
                    // Stepping right and up is enough, because a straight run is found from its
                    // leftmost or lowest cell. Cells (0,0), (1,0), (2,0) are found from (0,0) with
                    // the step to the right.
                    for (Cell step : {Directions::Right, Directions::Up}) {
                        auto has = [&](Cell x) {
                            return std::find(shape.Cells.begin(), shape.Cells.end(), x) !=
                                   shape.Cells.end();
                        };
                        if (has(c + step) && has(c + step + step)) hasRun = true;
                    }
                }
                EXPECT_TRUE(hasRun);
            }
        }
        EXPECT_LE(lineTypes.size(), 1u);
        EXPECT_LE(colourTypes.size(), 1u);
    }
    EXPECT_EQ(sizes.size(), content->Boards.size()) << "boards should differ in shape";
}

TEST_F(ShippedBoards, SeedGivesTheSameBoardAndDrawsOncePerGeneratedCell) {
    for (int seed : {0, 1, 7, 42, 123456, -5}) {
        SCOPED_TRACE(seed);
        SharedRandom::Seed(seed);
        Match3Board first(content->Settings, content->Scoring);
        const int index = first.Initialize();
        // The state is taken straight after Initialize, before anything else can draw, because it
        // is compared below with an exact number of draws.
        const auto afterBuild = SharedRandom::State();
        const auto grid = Testing::Grid(first);

        SharedRandom::Seed(seed);
        Match3Board second(content->Settings, content->Scoring);
        EXPECT_EQ(second.Initialize(), index);
        EXPECT_EQ(Testing::Grid(second), grid);

        const BoardSettingsSO& board = *content->Settings._boardsAvailable[index];
        // One draw picks the board and one more goes to each cell without a preset gem. Retrying a
        // rejected colour would add draws and fail here, even if the finished board were still
        // valid.
        EXPECT_EQ(afterBuild, StateAfterDraws(seed, 1 + EmptyPlayableCells(board)));
    }
}

TEST_F(ShippedBoards, BoardIsTheFirstDrawAndTheBottomRowIsFilledLeftToRight) {
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        SharedRandom::Seed(seed);
        Match3Board board(content->Settings, content->Scoring);
        const int index = board.Initialize();

        SharedRandom::Seed(seed);
        // This draw is part of the replay as well as a check: it must use up the board choice so
        // that the next draw belongs to the leftmost bottom cell.
        ASSERT_EQ(SharedRandom::RangeInt(0, static_cast<int>(content->Boards.size())), index);
        // Replay the bottom row: only the two-to-the-left rule can apply there.
        const CellBounds bounds = board.Bounds();
        const auto& lookup = board.GemLookup();
        std::vector<int> row;
        // The upper end is included because size is the distance from the first column to the
        // last: a board printed 8 columns wide has size.x = 7.
        for (int x = bounds.position.x; x <= bounds.position.x + bounds.size.x; ++x) {
            const BoardCell* cell = board.FindCell({x, bounds.position.y});
            if (!cell) {
                // A gap takes no draw, but it is recorded so that it breaks a run of equal
                // colours. The test for a type of at least 0 below keeps two gaps in a row from
                // counting as a pair.
                row.push_back(-100);
                continue;
            }
            std::vector<int> candidates;
            // The candidates must stand in the lookup's own order, since the draw is an index into
            // them. The replay also expects a bottom row without preset gems, which would take no
            // draw.
            for (const auto& entry : lookup) candidates.push_back(entry.first);
            const std::size_t n = row.size();
            if (n >= 2 && row[n - 1] == row[n - 2] && row[n - 1] >= 0) {
                // Suppose the candidates are 0, 1, 2, 3, 4 and the row ends in 2, 2. Removing 2
                // leaves 0, 1, 3, 4, so the draw is from 0 to 3 and a draw of 2 gives colour 3.
                std::erase(candidates, row[n - 1]);
            }
            const int type = candidates[static_cast<std::size_t>(
                SharedRandom::RangeInt(0, static_cast<int>(candidates.size())))];
            row.push_back(type);
            EXPECT_EQ(cell->ContainingGem->GemType(), type) << "x " << x;
        }
    }
}

TEST_F(ShippedBoards, StartingBoardsHaveNoRunOfThreeNoTwoByTwoAndNoMatch) {
    for (int seed = 0; seed < 300; ++seed) {
        SharedRandom::Seed(seed);
        Match3Board board(content->Settings, content->Scoring);
        board.Initialize();
        auto type = [&](int x, int y) {
            const BoardCell* cell = board.FindCell({x, y});
            // Missing cells and cells without a gem share one negative value, so the probes below
            // may reach past the edge of the board.
            return cell && cell->ContainingGem ? cell->ContainingGem->GemType() : -100;
        };
        const CellBounds b = board.Bounds();
        for (int y = b.position.y; y <= b.position.y + b.size.y; ++y) {
            for (int x = b.position.x; x <= b.position.x + b.size.x; ++x) {
                const int t = type(x, y);
                // Without this skip, neighbouring gaps would compare equal and be reported as
                // runs.
                if (t < 0) continue;
                // Looking right and up from a cell is enough, because a run or block that extends
                // left or down is met again from its own lower left end.
                EXPECT_FALSE(t == type(x + 1, y) && t == type(x + 2, y))
                    << seed << " row " << x << "," << y;
                EXPECT_FALSE(t == type(x, y + 1) && t == type(x, y + 2))
                    << seed << " col " << x << "," << y;
                EXPECT_FALSE(t == type(x + 1, y) && t == type(x, y + 1) && t == type(x + 1, y + 1))
                    << seed << " block " << x << "," << y;
            }
        }
        // The state is saved after the fill and before the checks, so that the comparison below
        // covers the CheckForMatch calls alone.
        const auto before = SharedRandom::State();
        for (Cell c : board.CellOrder()) EXPECT_FALSE(board.CheckForMatch(c, false)) << seed;
        EXPECT_EQ(SharedRandom::State(), before) << "a check without creation draws nothing";
    }
}

TEST_F(ShippedBoards, PrintBoardWritesTheIndexThenTheRowsTopFirst) {
    std::ostringstream first, second;
    ASSERT_TRUE(PrintBoard(42, first));
    ASSERT_TRUE(PrintBoard(42, second));
    EXPECT_EQ(first.str(), second.str());

    // PrintBoard takes its seed as an argument, so the board built by hand must start from the
    // same seed to match.
    SharedRandom::Seed(42);
    Match3Board board(content->Settings, content->Scoring);
    const int index = board.Initialize();
    std::ostringstream expected;
    expected << "board " << index << '\n';
    for (const std::string& row : Testing::Grid(board)) expected << row << '\n';
    EXPECT_EQ(first.str(), expected.str());
}

TEST(PrintBoard, PinnedDeals) {
    // Golden deals: a change here changes every client's boards.
    struct Case {
        int seed;
        std::string text;
    };
    // The three seeds deal boards 1, 0 and 2, so three different shapes are pinned. Digits are gem
    // types, the top row comes first, and a dot marks a place without a cell, as in the middle of
    // board 2.
    const Case cases[] = {
        {42,
         "board 1\n"
         "31512001\n"
         "11235053\n"
         "52235512\n"
         "13110255\n"
         "33152012\n"
         "50232325\n"},
        {2024,
         "board 0\n"
         "04212110\n"
         "21244221\n"
         "11013114\n"
         "24244041\n"
         "12023432\n"
         "23421240\n"
         "44231404\n"
         "13033404\n"},
        {5,
         "board 2\n"
         "242101203\n"
         "301330310\n"
         "455204545\n"
         "4042.1412\n"
         "053...441\n"
         "0020.5353\n"
         "513212134\n"
         "533401425\n"
         "040405122\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ASSERT_TRUE(PrintBoard(c.seed, out));
        EXPECT_EQ(out.str(), c.text) << c.seed;
    }
}

TEST(BoardConstruction, PlacedGemsStayAndDrawNothing) {
    FixtureTemplates templates;
    const auto settings = FixtureSettings();
    const auto scoring = FixtureScoring();
    const BoardSettingsSO fixture = MakeBoard(templates, {
                                                             "SSSS",
                                                             "#1##",
                                                             "##2#",
                                                             "3###",
                                                         });
    SharedRandom::Seed(9);
    Match3Board board(settings, scoring);
    EXPECT_EQ(board.Initialize(&fixture), -1);
    // There are 12 playable cells below the spawner row and 3 of them hold placed gems, which
    // leaves 9 draws. A forced board also answers -1 as its index.
    EXPECT_EQ(SharedRandom::State(), StateAfterDraws(9, 12 - 3)) << "forced board: no board draw";
    EXPECT_EQ(board.FindCell({1, 2})->ContainingGem->GemType(), 1);
    EXPECT_EQ(board.FindCell({2, 1})->ContainingGem->GemType(), 2);
    EXPECT_EQ(board.FindCell({0, 0})->ContainingGem->GemType(), 3);
    EXPECT_EQ(board.CellOrder().front(), (Cell{0, 0}));
    // The order runs from the lower left cell to the upper right playable cell. The spawner row at
    // y = 3 is not part of it.
    EXPECT_EQ(board.CellOrder().back(), (Cell{3, 2}));
    EXPECT_EQ(board.Spawners().size(), 4u);
}

TEST(BoardConstruction, CellLeftAndBelowSharingATypeNeverGetsItWhenTheCornerHoldsAGem) {
    FixtureTemplates templates;
    const auto settings = FixtureSettings();
    const auto scoring = FixtureScoring();
    // (1,1) sees 0 to its left and below, and a gem of another type at (0,0).
    const BoardSettingsSO fixture = MakeBoard(templates,
                                              {
                                                  "0#",
                                                  "10",
                                              },
                                              3);
    // Colours 0, 1 and 2 are available. If 0 were still allowed at (1,1), the chance of missing it
    // for 50 seeds would be (2/3)^50, below one in a hundred million.
    for (int seed = 0; seed < 50; ++seed) {
        SharedRandom::Seed(seed);
        Match3Board board(settings, scoring);
        board.Initialize(&fixture);
        EXPECT_NE(board.FindCell({1, 1})->ContainingGem->GemType(), 0) << seed;
    }
}

TEST(BoardConstruction, SpawnerRegisteredTwiceKeepsItsFirstForcedList) {
    FixtureTemplates templates;
    const auto settings = FixtureSettings();
    const auto scoring = FixtureScoring();
    Match3Board board(settings, scoring);
    board.RegisterSpawner({0, 5}, {templates.Colour(1), templates.Colour(2)});
    board.RegisterSpawner({0, 5}, {templates.Colour(3)});
    ASSERT_NE(board.SpawnerForcedList({0, 5}), nullptr);
    EXPECT_EQ(*board.SpawnerForcedList({0, 5}),
              (std::vector<const GemTemplate*>{templates.Colour(1), templates.Colour(2)}));
    // The second registration still adds an entry to the spawner list; it just leaves the stored
    // forced gems alone.
    EXPECT_EQ(board.Spawners().size(), 2u);
}

TEST(TileGrid, WorldToCellFloorsNegativeCoordinates) {
    struct Case {
        Vector2 world;
        Cell cell;
    };
    // Cutting off the fraction would turn -0.01 into 0 and -3.5 into -3, whereas flooring gives -1
    // and -4. Whole numbers such as -3.0 stay as they are.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}},     {{0.99f, 1.0f}, {0, 1}},    {{-0.01f, -0.01f}, {-1, -1}},
        {{-3.5f, -5.2f}, {-4, -6}}, {{-3.0f, -2.0f}, {-3, -2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    EXPECT_EQ(WorldToCell((Cell{-3, -2}).Centre()), (Cell{-3, -2}));
}

}  // namespace
}  // namespace Velmora::Match3
