/*
 * Steps a small hand-written board through swaps, matches, falls and refills, and checks its
 * state, scores and timing at chosen frames. Build sets up the board, Swipe starts a swap, and
 * RunFrames or RunUntilQuiet moves time forward; recorded signals and gem ids then show what
 * happened. Frame counts follow from 60 frames a second, so 0.3 s is 18 frames. The tests without
 * the fixture check combo multipliers, point truncation and swipe directions without any board.
 */
#include <gtest/gtest.h>

#include "client/games/match3/model/swipe.hpp"
#include "engine/random/shared_random.hpp"
#include "tests/client/games/match3/board_fixture.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SharedRandom;
using namespace Testing;

class Resolution : public ::testing::Test {
  protected:
    // Rows run from the top down, so the last string is y = 0. The board is replaced but the
    // recorded signals stay, so a test that builds more than once has to clear them itself.
    void Build(const std::vector<std::string>& rows, int colours = 5) {
        fixture = MakeBoard(templates, rows, colours);
        board = std::make_unique<Match3Board>(settings, scoring, &signals);
        board->Initialize(&fixture);
    }
    // As the input reader does: lock both cells, then start the swap.
    void Swipe(Cell a, Cell b) {
        ASSERT_TRUE(board->FindCell(a)->CanBeMoved());
        ASSERT_TRUE(board->FindCell(b)->CanBeMoved());
        ASSERT_EQ(board->CurrentSwapState(), SwapState::None);
        board->FindCell(a)->Locked = true;
        board->FindCell(b)->Locked = true;
        board->ProcessSwap(a, b);
    }
    // An id tells whether a cell still holds the same gem or another one. The result is -1 when
    // the cell does not exist or holds no gem, so "not equal to a saved id" is also true for an
    // empty cell.
    std::int64_t GemId(Cell c) const {
        const BoardCell* cell = board->FindCell(c);
        return cell && cell->ContainingGem ? cell->ContainingGem->Id() : -1;
    }
    // Every playable cell holds exactly one resting gem that belongs to it.
    void ExpectSettled() {
        // Checked first, because a gem still in flight would break the checks below without
        // anything being wrong.
        ASSERT_TRUE(board->IsQuiescent());
        for (Cell c : board->CellOrder()) {
            const BoardCell* cell = board->FindCell(c);
            ASSERT_NE(cell->ContainingGem, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(cell->IncomingGem, nullptr);
            EXPECT_FALSE(cell->Locked);
            EXPECT_EQ(cell->ContainingGem->CurrentMatch, nullptr);
            EXPECT_EQ(cell->ContainingGem->CurrentCell(), c);
            // Arrival is judged on the first gem of a swap, so its partner may rest a
            // rounding error away from the centre.
            EXPECT_NEAR(cell->ContainingGem->Position().x, c.Centre().x, 1e-5f);
            EXPECT_NEAR(cell->ContainingGem->Position().y, c.Centre().y, 1e-5f);
            EXPECT_EQ(cell->ContainingGem->CurrentState(), Gem::State::Still);
        }
        // A gem that was created but belongs to no cell would pass the loop above and show up
        // here.
        EXPECT_EQ(board->GemsCreated() - board->GemsDestroyed(),
                  static_cast<std::int64_t>(board->CellOrder().size()));
    }

    FixtureTemplates templates;
    Match3SettingsSO settings = FixtureSettings();
    Match3ScoringSettingsSO scoring = FixtureScoring();
    RecordingSignals signals;
    BoardSettingsSO fixture;
    // Declared last and so destroyed first, while the settings and signals it was given still
    // exist.
    std::unique_ptr<Match3Board> board;
};

const std::vector<std::string> kStraightThree = {
    "SSSS",  //
    "2312",  // y = 3
    "3123",  // y = 2
    "2031",  // y = 1
    "0102",  // y = 0: swapping (1,0) up makes 0 0 0
};

TEST_F(Resolution, StraightThreeScoresIsDeletedAfterPointThreeSecondsAndRefills) {
    Build(kStraightThree);
    SharedRandom::Seed(11);
    Swipe({1, 0}, {1, 1});
    // One unit at 10 units per second: six frames.
    RunFrames(*board, 5);
    EXPECT_TRUE(signals.scores.empty());
    RunFrames(*board, 1);
    ASSERT_EQ(signals.scores.size(), 1u);
    EXPECT_EQ(signals.scores[0].category, Match3ScoringCategories::Match3);
    EXPECT_EQ(signals.scores[0].points, 30);
    EXPECT_EQ(board->CurrentCombo(), 0) << "the chain restarts after the swap";
    EXPECT_EQ(board->CurrentSwapState(), SwapState::None);

    // The swap is over, so this is one of the three matched gems; it sat in the corner from the
    // start and has to stay until the deletion.
    const std::int64_t matched = GemId({0, 0});
    RunFrames(*board, 16);  // 0.27 s after the match
    EXPECT_EQ(GemId({0, 0}), matched);
    EXPECT_TRUE(board->FindCell({0, 0})->Locked);
    RunFrames(*board, 3);  // past 0.3 s
    EXPECT_NE(GemId({0, 0}), matched);
    RunUntilQuiet(*board);
    ExpectSettled();
}

TEST_F(Resolution, WrongSwapCostsThePenaltyOnceAndTheGemsGoBack) {
    Build(kStraightThree);
    const std::int64_t a = GemId({2, 2});
    const std::int64_t b = GemId({3, 2});
    // Seeded after Build, so that draws made while the board was filled do not enter the state
    // compared at the end.
    SharedRandom::Seed(4);
    Swipe({2, 2}, {3, 2});
    RunFrames(*board, 6);
    EXPECT_EQ(board->CurrentSwapState(), SwapState::Canceled);
    ASSERT_EQ(signals.scores.size(), 1u);
    EXPECT_EQ(signals.scores[0].category, Match3ScoringCategories::Swap);
    EXPECT_EQ(signals.scores[0].points, -10);
    EXPECT_FALSE(board->FindCell({2, 2})->CanBeMoved()) << "no other swap until the gems are back";
    EXPECT_FALSE(board->FindCell({3, 2})->CanBeMoved());
    // The way back is one unit at the same speed, another six frames.
    RunFrames(*board, 6);
    EXPECT_EQ(board->CurrentSwapState(), SwapState::None);
    EXPECT_EQ(GemId({2, 2}), a);
    EXPECT_EQ(GemId({3, 2}), b);
    EXPECT_EQ(signals.scores.size(), 1u);
    // Only the floating number's two draws.
    const auto after = SharedRandom::State();
    // Replays the expected draws from the same seed; one draw more or fewer during the swap would
    // leave a different state.
    SharedRandom::Seed(4);
    SharedRandom::RangeFloat(0, 1);
    SharedRandom::RangeFloat(0, 1);
    EXPECT_EQ(SharedRandom::State(), after);
    ExpectSettled();
}

TEST_F(Resolution, SwapMatchUsesThePreviousChainPlusOne) {
    struct Case {
        int combo;
        float mult;
        int points;
    };
    // Steps: 1 -> 1.0, 2-3 -> 1.1, 4-5 -> 1.25, 6+ -> 1.5.
    const Case cases[] = {{0, 1.0f, 30}, {1, 1.0f, 33}, {3, 1.1f, 37}, {5, 1.25f, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        signals.scores.clear();
        Build(kStraightThree);
        board->SetCombo(c.combo, c.mult);
        Swipe({1, 0}, {1, 1});
        RunFrames(*board, 6);
        ASSERT_FALSE(signals.scores.empty());
        EXPECT_EQ(signals.scores[0].points, c.points);
        EXPECT_EQ(board->CurrentCombo(), 0);
        EXPECT_EQ(board->CurrentComboMult(), 1.0f);
    }
}

TEST(ComboSteps, FirstStepHoldingTheCountElseUnchanged) {
    const Match3ScoringSettingsSO scoring = FixtureScoring();
    struct Case {
        int combo;
        float current;
        float expected;
    };
    // No step holds 0 or 1001, so the current multiplier comes back unchanged, 1.7 and 1.25. The
    // last step still holds 1000.
    const Case cases[] = {{0, 1.7f, 1.7f},    {1, 1.7f, 1.0f},     {2, 1.0f, 1.1f},
                          {3, 1.0f, 1.1f},    {4, 1.0f, 1.25f},    {6, 1.0f, 1.5f},
                          {1000, 1.0f, 1.5f}, {1001, 1.25f, 1.25f}};
    for (const Case& c : cases) {
        EXPECT_EQ(scoring.ComboMultiplier(c.combo, c.current), c.expected) << c.combo;
    }
    // Overlapping steps: the first in list order wins.
    Match3ScoringSettingsSO overlapping;
    // 3 lies in both steps, 1 to 5 and 3 to 3. The narrower one loses because it comes second.
    overlapping._combos = {{{1, 5}, 2.0f}, {{3, 3}, 3.0f}};
    EXPECT_EQ(overlapping.ComboMultiplier(3, 1.0f), 2.0f);
}

TEST(ComboSteps, PointsAreComputedInFloatAndTruncatedTowardZero) {
    struct Case {
        float mult;
        int points;
        int expected;
    };
    // 1.1 x 25 = 27.5 gives 27, and 1.1 x -25 = -27.5 gives -27, where rounding down would give
    // -28.
    const Case cases[] = {{1.0f, 30, 30}, {1.1f, 30, 33},  {1.1f, 10, 11},   {1.1f, 25, 27},
                          {1.5f, 25, 37}, {1.25f, 30, 37}, {1.5f, -10, -15}, {1.1f, -25, -27}};
    for (const Case& c : cases) {
        EXPECT_EQ(MultipliedPoints(c.mult, c.points), c.expected) << c.mult << " x " << c.points;
    }
}

TEST_F(Resolution, AGemOverAnImmovableCellSlidesInDiagonally) {
    Build({
        "SS",  //
        "X1",  // a stone blocks the left column
        "02",  // the hole is made at (0,0)
    });
    const std::int64_t sliding = GemId({1, 1});
    const std::int64_t stone = GemId({0, 1});
    // With the stone directly above it, the hole can only be filled from (1,1), one column to the
    // right and one row up.
    board->DestroyGem({0, 0}, true);
    RunUntilQuiet(*board);
    EXPECT_EQ(GemId({0, 0}), sliding);
    EXPECT_EQ(GemId({0, 1}), stone);
    EXPECT_NE(GemId({1, 1}), sliding) << "the spawner refilled the column beside it";
}

TEST_F(Resolution, AColumnFeedsItsHoleBeforeAnyDiagonal) {
    Build({
        "SSS",  //
        "123",  //
        "231",  //
        "312",  //
    });
    const std::int64_t above = GemId({1, 1});
    // This gem could slide diagonally into the hole at (1,0). That it stays put shows that the gem
    // straight above goes first.
    const std::int64_t right = GemId({2, 1});
    board->DestroyGem({1, 0}, true);
    RunUntilQuiet(*board);
    EXPECT_EQ(GemId({1, 0}), above);
    EXPECT_EQ(GemId({2, 1}), right);
}

TEST_F(Resolution, GemsLandBottomRowsFirstAndMatchesWaitForTheLastFall) {
    Build(kStraightThree);
    SharedRandom::Seed(21);
    for (int x = 0; x < 4; ++x) board->DestroyGem({x, 0}, true);
    bool matchedWhileFalling = false;
    // The limit of 600 frames ends the loop for a board that never comes to rest; ExpectSettled
    // then fails.
    for (int frame = 0; frame < 600 && !board->IsQuiescent(); ++frame) {
        const bool falling = !board->FallingGems().empty();
        const std::size_t pending = board->PendingMatches();
        board->Update(kFrame);
        // Gems have to be in the air both before and after the update. A match found in the very
        // update that lands the last gem is allowed.
        if (falling && !board->FallingGems().empty() && board->PendingMatches() > pending) {
            matchedWhileFalling = true;
        }
    }
    EXPECT_FALSE(matchedWhileFalling);
    ExpectSettled();
}

TEST_F(Resolution, EndOfMatchFreezesTheBoardMidCascade) {
    Build(kStraightThree);
    Swipe({1, 0}, {1, 1});
    RunFrames(*board, 24);  // the match is deleted and gems are falling
    ASSERT_FALSE(board->IsQuiescent());
    std::vector<Vector2> positions;
    for (Cell c : board->CellOrder()) {
        const BoardCell* cell = board->FindCell(c);
        // A gem on its way in takes precedence, since it is the one that would move on if the
        // board were not frozen. (-1,-1) marks an empty cell and lies off the board, so it cannot
        // be mistaken for a gem's place.
        const Gem* gem = cell->IncomingGem ? cell->IncomingGem : cell->ContainingGem;
        positions.push_back(gem ? gem->Position() : Vector2{-1.0f, -1.0f});
    }
    // Drops the signals of the cascade so far, so the comparison below sees only what the lock
    // itself sends.
    signals.inputs.clear();
    board->LockBoardDefinitely();
    EXPECT_EQ(signals.inputs, std::vector<bool>{false});
    // Running bonus actions use the same counter, so only a lower bound is checked.
    EXPECT_GE(board->BoardLocked(), 99);
    const auto state = SharedRandom::State();
    RunFrames(*board, 120);
    std::size_t i = 0;
    for (Cell c : board->CellOrder()) {
        const BoardCell* cell = board->FindCell(c);
        const Gem* gem = cell->IncomingGem ? cell->IncomingGem : cell->ContainingGem;
        const Vector2 now = gem ? gem->Position() : Vector2{-1.0f, -1.0f};
        EXPECT_EQ(now, positions[i]);
        ++i;
    }
    // An unchanged state means that the frozen board made no random draw in those 120 frames.
    EXPECT_EQ(SharedRandom::State(), state);
}

TEST_F(Resolution, AFourLineLeavesALineBonusAtTheSwappedCellAndScoresNothing) {
    Build({
        "SSSSS",  //
        "23123",  //
        "31030",  //
        "00102",  // swapping (2,0) up makes 0 0 0 0 on the bottom row
    });
    Swipe({2, 0}, {2, 1});
    RunFrames(*board, 6);
    EXPECT_TRUE(signals.scores.empty());
    EXPECT_EQ(signals.flying, 3) << "the other three fly into the new bonus";
    // 19 frames are about 0.32 s, just past the 0.3 s after which a match is deleted, so the bonus
    // is in place.
    RunFrames(*board, 19);
    const Gem* bonus = board->FindCell({2, 0})->ContainingGem;
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->Template().Name, "LineBonus");
    // The new bonus is ready but unspent: being created does not set it off.
    EXPECT_TRUE(bonus->Usable());
    EXPECT_FALSE(bonus->Used());
    RunUntilQuiet(*board);
    ExpectSettled();
}

TEST(Swipe, DominantAxisDecidesTiesAreVerticalShortMovesAreTaps) {
    struct Case {
        Vector2 from;
        Vector2 to;
        std::optional<Cell> direction;
    };
    // The points are absolute, so the movement is their difference. From (0.5, 0.5) to (-0.5, 0.7)
    // is (-1.0, 0.2): the horizontal part is larger and the swipe goes left.
    const Case cases[] = {
        {{0.5f, 0.5f}, {1.5f, 0.5f}, Directions::Right},
        {{0.5f, 0.5f}, {-0.5f, 0.7f}, Directions::Left},
        {{0.5f, 0.5f}, {0.6f, 1.5f}, Directions::Up},
        {{0.5f, 0.5f}, {0.4f, -0.5f}, Directions::Down},
        {{0.5f, 0.5f}, {1.0f, 1.0f}, Directions::Up},     // exact diagonal: vertical
        {{0.5f, 0.5f}, {0.0f, 0.0f}, Directions::Down},   // exact diagonal down
        {{0.5f, 0.5f}, {0.99f, 0.5f}, std::nullopt},      // 0.49: a tap
        {{0.5f, 0.5f}, {1.0f, 0.5f}, Directions::Right},  // 0.5: a swipe
        {{0.5f, 0.5f}, {0.8f, 0.8f}, std::nullopt},       // 0.42 diagonal: a tap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwipeDirection(c.from, c.to), c.direction) << c.to.x << "," << c.to.y;
        // A gesture is either a tap or a swipe, so IsTap has to be true exactly when there is no
        // direction.
        EXPECT_EQ(IsTap(c.from, c.to), !c.direction.has_value());
    }
}

}  // namespace
}  // namespace Velmora::Match3
