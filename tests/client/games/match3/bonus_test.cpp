/*
 * Drives a Match3Board directly, with no scene or engine around it, and checks what line and
 * colour bonuses clear, score and lock. A test draws its board as text rows, digits for plain gems
 * and letters for special cells, and Build turns the text into a live board that reports to
 * recording signals. A bonus is then set off by a tap, a swap or a direct call, frames are stepped
 * by hand, and the recorded score positions are turned back into cells and compared with the
 * expected ones. The random state is shared, so Build seeds it and the draw-counting test seeds it
 * again.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/shared_random.hpp"
#include "tests/client/games/match3/board_fixture.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SharedRandom;
using namespace Testing;

// Rows with no run of three: neighbours in a row differ by 1, in a column by 2.
std::vector<std::string> Pattern(int width, int height, bool spawners = true) {
    // Rows are pushed from the top down, so y = 0 comes last. At width 5 it reads 01234, with
    // 23401 above it and 40123 above that.
    std::vector<std::string> rows;
    if (spawners) rows.push_back(std::string(static_cast<std::size_t>(width), 'S'));
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += static_cast<char>('0' + (x + 2 * y) % 5);
        rows.push_back(row);
    }
    return rows;
}

// Counts from the bottom, so the result is the same with or without a spawner row. Pattern(8, 6)
// gives 7 rows, and cell (3,2) lands in rows[7 - 1 - 2] = rows[4], character 3.
void Put(std::vector<std::string>& rows, Cell cell, char c) {
    // rows[0] is the spawner row when present: rows.size() - 1 - y with spawners included.
    rows[rows.size() - 1 - static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] = c;
}

// The board reports to signals and is initialized from fixture by pointer, so both are declared
// before it and are destroyed after it. Build may be called repeatedly in a test; it replaces the
// previous board.
class Bonuses : public ::testing::Test {
  protected:
    void Build(const std::vector<std::string>& rows) {
        fixture = MakeBoard(templates, rows);
        board = std::make_unique<Match3Board>(settings, scoring, &signals);
        board->Initialize(&fixture);
        // Seeded after Initialize, so draws made while the board is set up don't shift the ones a
        // test causes.
        SharedRandom::Seed(31);
    }
    void Swipe(Cell a, Cell b) {
        board->FindCell(a)->Locked = true;
        board->FindCell(b)->Locked = true;
        board->ProcessSwap(a, b);
    }
    // Keeps repeats and the order of scoring, so its size shows whether a cell scored twice;
    // ScoredSet drops both and answers only which cells were reached.
    std::vector<Cell> ScoredCells(Match3ScoringCategories category) const {
        std::vector<Cell> cells;
        for (const SentScore& s : signals.scores) {
            if (s.category == category) cells.push_back(WorldToCell(s.position));
        }
        return cells;
    }
    std::set<Cell> ScoredSet(Match3ScoringCategories category) const {
        const auto cells = ScoredCells(category);
        return {cells.begin(), cells.end()};
    }
    std::optional<Cell> FindType(int type) const {
        for (Cell c : board->CellOrder()) {
            const BoardCell* cell = board->FindCell(c);
            if (cell->ContainingGem && cell->ContainingGem->GemType() == type) return c;
        }
        return std::nullopt;
    }
    // The skipped cell is the one the bonus sits in: it gets no sweep score of its own. Row(2, 8,
    // 3) is therefore seven cells, not eight.
    static std::set<Cell> Row(int y, int width, int skipX) {
        std::set<Cell> cells;
        for (int x = 0; x < width; ++x) {
            if (x != skipX) cells.insert({x, y});
        }
        return cells;
    }
    static std::set<Cell> Column(int x, int height, int skipY) {
        std::set<Cell> cells;
        for (int y = 0; y < height; ++y) {
            if (y != skipY) cells.insert({x, y});
        }
        return cells;
    }

    FixtureTemplates templates;
    Match3SettingsSO settings = FixtureSettings();
    Match3ScoringSettingsSO scoring = FixtureScoring();
    RecordingSignals signals;
    BoardSettingsSO fixture;
    std::unique_ptr<Match3Board> board;
};

TEST_F(Bonuses, TappedLineBonusOnAWideBoardSweepsItsRowAndHoldsTheBoard) {
    auto rows = Pattern(8, 6);
    Put(rows, {3, 2}, 'L');
    Build(rows);
    board->ProcessActivation({3, 2});
    EXPECT_EQ(board->BoardLocked(), 2) << "one lock per sweep arm";
    EXPECT_EQ(signals.inputs, std::vector<bool>({false, false}));
    // While the arms run, holes stay empty: no refill under a lock.
    while (board->RunningBonusActions() > 0) {
        board->Update(kFrame);
        for (Cell c : board->EmptyCells()) {
            // The last arm can finish inside this Update, and from then on refilling is allowed,
            // so the check applies only while a lock is still held.
            if (board->BoardLocked() > 0) {
                EXPECT_EQ(board->FindCell(c)->IncomingGem, nullptr);
            }
        }
        EXPECT_EQ(board->BoardLocked(), static_cast<int>(board->RunningBonusActions()));
    }
    EXPECT_EQ(signals.inputs.back(), true);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), Row(2, 8, 3));
    // The set matched seven cells; seven entries as well means that no cell was scored twice.
    EXPECT_EQ(ScoredCells(Match3ScoringCategories::Match4).size(), 7u);
    for (const SentScore& s : signals.scores) {
        if (s.category == Match3ScoringCategories::Match4) {
            EXPECT_EQ(s.points, 20);
        }
    }
    RunUntilQuiet(*board);
    EXPECT_TRUE(board->IsQuiescent());
}

TEST_F(Bonuses, TiesAlternateHorizontalThenVertical) {
    auto rows = Pattern(5, 5);
    Put(rows, {2, 2}, 'L');
    Build(rows);
    board->ProcessActivation({2, 2});
    RunUntilQuiet(*board);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), Row(2, 5, 2));

    // Old entries are dropped so that the next set holds a single sweep. The bonus is put back in
    // the same cell of a 5 x 5 board, which keeps the tie; what changes is the direction
    // remembered from the activation before.
    signals.scores.clear();
    board->GenerateGem({2, 2}, templates.Line());
    board->ProcessActivation({2, 2});
    RunUntilQuiet(*board);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), Column(2, 5, 2));

    signals.scores.clear();
    board->GenerateGem({2, 2}, templates.Line());
    board->ProcessActivation({2, 2});
    RunUntilQuiet(*board);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), Row(2, 5, 2));
}

TEST_F(Bonuses, AVerticalSweepSetsALineBonusOffHorizontally) {
    auto rows = Pattern(5, 5);
    Put(rows, {2, 0}, 'L');
    Put(rows, {2, 3}, 'L');
    Build(rows);
    auto& first = static_cast<LineClear&>(*board->FindCell({2, 0})->ContainingGem);
    // The direction is passed in directly, so the result doesn't depend on whose turn it is in the
    // tie alternation.
    first.UseLine(*board, nullptr, false, LineBonusDirection::Vertical);
    RunUntilQuiet(*board);
    // The upward sweep scores (2,1) to (2,4), including the second bonus at (2,3), which then adds
    // the other four cells of row 3: eight in all.
    std::set<Cell> expected = Column(2, 5, 0);
    for (Cell c : Row(3, 5, 2)) expected.insert(c);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), expected);
}

TEST_F(Bonuses, ALineBonusSwappedWithAGemSweepsAlongTheSwap) {
    auto rows = Pattern(5, 5);
    Put(rows, {2, 2}, 'L');
    Build(rows);
    Swipe({2, 2}, {2, 3});  // the bonus moves up into (2,3): same column
    RunUntilQuiet(*board);
    // The sweep starts from where the bonus ended up, (2,3), so that cell is skipped and the plain
    // gem now in (2,2) is scored.
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match4), Column(2, 5, 3));
    EXPECT_EQ(signals.Count(Match3ScoringCategories::Swap), 0) << "a bonus swap is always valid";
}

TEST_F(Bonuses, TwoLineBonusesSwappedSweepACross) {
    auto rows = Pattern(5, 5);
    Put(rows, {2, 2}, 'L');
    Put(rows, {3, 2}, 'L');
    Build(rows);
    Swipe({2, 2}, {3, 2});
    RunUntilQuiet(*board);
    // The first cell's bonus sweeps row and column; the second, set off in its turn, too.
    const auto scored = ScoredSet(Match3ScoringCategories::Match4);
    // Checked by containment rather than equality, because the second bonus may add cells outside
    // this cross.
    for (Cell c : Row(2, 5, 2)) EXPECT_TRUE(scored.count(c)) << c.x << "," << c.y;
    for (Cell c : Column(2, 5, 2)) EXPECT_TRUE(scored.count(c)) << c.x << "," << c.y;
}

TEST_F(Bonuses, AToughGemSurvivesASweepAndStillScores) {
    auto rows = Pattern(6, 4);
    Put(rows, {0, 1}, 'L');
    Put(rows, {4, 1}, 'H');
    Build(rows);
    const std::int64_t tough = board->FindCell({4, 1})->ContainingGem->Id();
    board->ProcessActivation({0, 1});  // row 6 > column 3: horizontal
    RunUntilQuiet(*board);
    EXPECT_TRUE(ScoredSet(Match3ScoringCategories::Match4).count({4, 1}));
    bool survived = false;
    // The gem is looked for by id over the whole board, so the test holds even if it falls to
    // another cell.
    for (Cell c : board->CellOrder()) {
        const Gem* gem = board->FindCell(c)->ContainingGem;
        if (gem && gem->Id() == tough) {
            survived = true;
            EXPECT_EQ(gem->Hp(), 1);
        }
    }
    EXPECT_TRUE(survived);
}

TEST_F(Bonuses, ColourBonusSwappedWithAGemClearsThatColourThenItself) {
    auto rows = Pattern(5, 5);
    Put(rows, {0, 0}, 'C');
    Build(rows);
    const int colour = board->FindCell({1, 0})->ContainingGem->GemType();
    std::set<Cell> ofColour;
    for (Cell c : board->CellOrder()) {
        const Gem* gem = board->FindCell(c)->ContainingGem;
        // The gem at (1,0) has type 1, as do (4,1), (2,2), (0,3) and (3,4). The swap carries it to
        // (0,0), so its old cell is left out and the new one added: five cells.
        if (gem && gem->GemType() == colour && c != Cell{1, 0}) ofColour.insert(c);
    }
    ofColour.insert({0, 0});  // the swapped gem lands where the bonus was
    const std::int64_t bonusId = board->FindCell({0, 0})->ContainingGem->Id();

    Swipe({0, 0}, {1, 0});
    RunFrames(*board, 6);
    ASSERT_EQ(board->RunningBonusActions(), 1u);
    EXPECT_EQ(board->BoardLocked(), 1);
    // One cell per 0.07 s, every one reached before any goes.
    int frames = 0;
    while (board->RunningBonusActions() > 0 && frames++ < 600) board->Update(kFrame);
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match5), ofColour);
    EXPECT_EQ(ScoredCells(Match3ScoringCategories::Match5).size(), ofColour.size());
    EXPECT_NE(board->FindCell({1, 0})->ContainingGem, nullptr) << "the bonus goes 0.3 s later";
    EXPECT_EQ(board->FindCell({1, 0})->ContainingGem->Id(), bonusId);
    RunFrames(*board, 19);
    const Gem* now = board->FindCell({1, 0})->ContainingGem;
    // By now the cell may be empty or already refilled, so either no gem or a different id counts
    // as gone.
    EXPECT_TRUE(!now || now->Id() != bonusId);
    RunUntilQuiet(*board);
    EXPECT_TRUE(board->IsQuiescent());
}

TEST_F(Bonuses, TwoColourBonusesClearTheBoardAndTheMostCommonColour) {
    // Type 3 is the most common; the two bonuses sit side by side.
    Build({
        "SSSS",  //
        "3013",  //
        "1302",  //
        "3024",  //
        "CC13",  //
    });
    Swipe({0, 0}, {1, 0});
    RunFrames(*board, 6);
    ASSERT_EQ(board->RunningBonusActions(), 2u);
    EXPECT_TRUE(ColorClear::_processingBoardClear);
    RunFrames(*board, 7);
    EXPECT_FALSE(ColorClear::_processingBoardClear) << "cleared 100 ms after the start";
    int frames = 0;
    while (board->RunningBonusActions() > 0 && frames++ < 600) board->Update(kFrame);
    // Every cell of the board once, and every type-3 cell once more.
    const auto reached = ScoredCells(Match3ScoringCategories::Match5);
    // The repeats matter here: 16 cells from the board clear, including the two bonus cells, plus
    // five for the type-3 gems, two in the top row and one in each row below.
    EXPECT_EQ(reached.size(), 16u + 5u);
    std::set<Cell> all(board->CellOrder().begin(), board->CellOrder().end());
    EXPECT_EQ(ScoredSet(Match3ScoringCategories::Match5), all);
    RunUntilQuiet(*board);
    EXPECT_TRUE(board->IsQuiescent());
}

TEST_F(Bonuses, MostAvailableGemBreaksTiesInPriorityOrder) {
    struct Case {
        const char* row;
        int expected;
    };
    // A larger count wins first: 11223 gives 2 although 3 ranks higher. Among equal counts the
    // cases fix the order 4, 3, 0, 2, 1, so 11200 gives 0. A row with a bonus beside a single 0
    // gives -1.
    const Case cases[] = {
        {"01234", 4}, {"0123", 3}, {"012", 0}, {"12", 2},    {"1", 1},
        {"11223", 2}, {"001", 0},  {"L0", -1}, {"11200", 0},
    };
    for (const Case& c : cases) {
        Build({c.row});
        EXPECT_EQ(ColorClear::FindMostAvailableGem(*board), c.expected) << c.row;
    }
}

TEST_F(Bonuses, ShuffleOfAColourActionDrawsOncePerCellButOne) {
    auto rows = Pattern(5, 5);
    Put(rows, {0, 0}, 'C');
    Build(rows);
    const int most = ColorClear::FindMostAvailableGem(*board);
    int count = 0;
    for (Cell c : board->CellOrder()) {
        const Gem* gem = board->FindCell(c)->ContainingGem;
        if (gem && gem->GemType() == most) ++count;
    }
    SharedRandom::Seed(8);
    board->ProcessActivation({0, 0});
    const auto after = SharedRandom::State();
    SharedRandom::Seed(8);
    // Replays the expected draws from the same seed. For five gems that is four draws, with lower
    // bounds 0 to 3 and upper bound 5, so one draw too many or too few leaves a different state.
    for (int i = 1; i < count; ++i) SharedRandom::RangeInt(i - 1, count);
    EXPECT_EQ(SharedRandom::State(), after);
}

}  // namespace
}  // namespace Velmora::Match3
