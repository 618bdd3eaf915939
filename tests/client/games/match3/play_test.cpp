/*
 * Plays long matches on a real board, with moves picked at random or by the bot, and checks that
 * the board comes to rest intact and that a seed replays to the same result. PlayMatch runs the
 * loop: when the board is at rest it picks and applies a move, then it advances one frame, while
 * the signal sink folds the scores into a hash. Two runs of a seed are compared by that hash
 * alone. The last tests ask the bot for a single move on small hand-written boards.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "client/games/match3/model/match3_bot.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "engine/random/random_generator.hpp"
#include "engine/random/shared_random.hpp"
#include "tests/client/games/match3/board_fixture.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SharedRandom;
using namespace Testing;

// Scores with the frame they came in, folded into one hash.
class HashingSignals : public RecordingSignals {
  public:
    // The base class still records the score, which PlayMatch later counts and sums. Mixing in the
    // frame means that the same score arriving one frame later gives a different hash.
    void SendScore(const ScoringInfo& info, int points, Vector2 position) override {
        RecordingSignals::SendScore(info, points, position);
        Mix(static_cast<std::uint64_t>(frame));
        Mix(static_cast<std::uint64_t>(info.scoringCategory));
        // Going through uint32 keeps a negative score from being sign-extended: -10 enters the
        // hash as 4294967286.
        Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(points)));
    }
    // XOR, then multiply with unsigned wraparound, so the order of the values matters as well as
    // the values themselves.
    void Mix(std::uint64_t value) {
        hash ^= value;
        hash *= 0x100000001b3ULL;
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Has to be set before the board is updated, or scores would carry the previous frame's
    // number.
    int frame = 0;
};

struct PlayResult {
    std::uint64_t hash = 0;
    // Taps count too, even on a gem that is not a usable bonus.
    int moves = 0;
    int wrongSwaps = 0;
    int bonusesUsed = 0;
    int total = 0;
};

class Play : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        content = Match3Content::Load(error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // content without a check.
        ASSERT_TRUE(content) << error;
    }

    // At quiescence: every cell holds one resting gem of its own, nothing is locked or
    // claimed, and the gem count matches the cells.
    static void ExpectSettled(const Match3Board& board) {
        // ASSERT leaves only this function, so the caller has to look at HasFatalFailure
        // afterwards.
        for (Cell c : board.CellOrder()) {
            const BoardCell* cell = board.FindCell(c);
            ASSERT_NE(cell->ContainingGem, nullptr) << c.x << "," << c.y;
            ASSERT_EQ(cell->IncomingGem, nullptr);
            ASSERT_FALSE(cell->Locked);
            ASSERT_EQ(cell->ContainingGem->CurrentMatch, nullptr);
            ASSERT_EQ(cell->ContainingGem->CurrentCell(), c);
        }
        ASSERT_EQ(board.GemsCreated() - board.GemsDestroyed(),
                  static_cast<std::int64_t>(board.CellOrder().size()));
    }

    // Plays `frames` frames; moves are chosen by the preferring bot, or at random among
    // every swipe and tap a player could make (wrong swaps included) when `random`.
    PlayResult PlayMatch(int seed, bool random, int frames) {
        HashingSignals signals;
        signals.drawFloatingNumbers = true;
        // Tie-break state is process-wide; a replay starts from the same state.
        LineClear::ResetShared();
        ColorClear::ResetShared();
        SharedRandom::Seed(seed);
        Match3Board board(content->Settings, content->Scoring, &signals);
        board.Initialize();
        // Moves come from a generator of their own, so choosing one takes no draws from the shared
        // stream the board was seeded with. Seed 3 gives 22 here.
        Engine::RandomGenerator choices(seed * 7 + 1);
        PlayResult result;
        bool inputOn = true;
        for (int frame = 0; frame < frames; ++frame) {
            signals.frame = frame;
            // The lock counter equals the running bonus actions, and input follows it.
            EXPECT_EQ(board.BoardLocked(), static_cast<int>(board.RunningBonusActions()));
            // The last signal is the current state; until the first one arrives, input counts as
            // on.
            if (!signals.inputs.empty()) inputOn = signals.inputs.back();
            EXPECT_EQ(inputOn, board.BoardLocked() == 0);
            if (board.IsQuiescent()) {
                ExpectSettled(board);
                if (HasFatalFailure()) return result;
                std::optional<BotMove> move;
                if (random) {
                    move = RandomMove(board, choices);
                } else {
                    move = Match3Bot::ChooseMove(board);
                }
                // Applied before Update, so the move starts in this same frame. Without a move the
                // board idles for a frame and is asked again.
                if (move) Apply(board, *move, result);
            }
            board.Update(kFrame);
        }
        result.hash = signals.hash;
        result.wrongSwaps = signals.Count(Match3ScoringCategories::Swap);
        for (const SentScore& s : signals.scores) result.total += s.points;
        return result;
    }

    // Draws a cell and one of five choices: 0 to 3 pick a neighbour to swap with, 4 is a tap.
    // After 20 draws without a movable pair it gives up and returns nullopt.
    static std::optional<BotMove> RandomMove(Match3Board& board, Engine::RandomGenerator& rng) {
        const auto& cells = board.CellOrder();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Cell from =
                cells[static_cast<std::size_t>(rng.RangeInt(0, static_cast<int>(cells.size())))];
            const int pick = rng.RangeInt(0, 5);
            if (pick == 4) return BotMove{BotMove::Kind::Tap, from, from};
            const Cell to = from + Neighbours[static_cast<std::size_t>(pick)];
            // The neighbour of an edge cell can lie off the board, hence the null checks below.
            const BoardCell* a = board.FindCell(from);
            const BoardCell* b = board.FindCell(to);
            if (a && b && a->CanBeMoved() && b->CanBeMoved()) {
                return BotMove{BotMove::Kind::Swap, from, to};
            }
        }
        return std::nullopt;
    }

    static void Apply(Match3Board& board, const BotMove& move, PlayResult& result) {
        ++result.moves;
        if (move.kind == BotMove::Kind::Tap) {
            const Gem* gem = board.FindCell(move.from)->ContainingGem;
            // Read before ProcessActivation, which may change the gem's used state.
            if (gem && gem->Usable() && !gem->Used()) ++result.bonusesUsed;
            board.ProcessActivation(move.from);
            return;
        }
        board.FindCell(move.from)->Locked = true;
        board.FindCell(move.to)->Locked = true;
        board.ProcessSwap(move.from, move.to);
    }

    std::unique_ptr<Match3Content> content;
};

TEST_F(Play, RandomPlayKeepsTheBoardWholeAndReplaysIdentically) {
    for (int seed : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(seed);
        // 90 seconds at 60 frames each, 5400 frames.
        const PlayResult first = PlayMatch(seed, true, 60 * 90);
        if (HasFatalFailure()) return;
        EXPECT_GT(first.moves, 20);
        EXPECT_GT(first.wrongSwaps, 0) << "random play also tries swaps that fail";
        const PlayResult second = PlayMatch(seed, true, 60 * 90);
        EXPECT_EQ(first.hash, second.hash);
    }
}

TEST_F(Play, TheBotNeverSwapsWrongAndScores) {
    for (int seed : {4, 9, 16}) {
        SCOPED_TRACE(seed);
        const PlayResult result = PlayMatch(seed, false, 60 * 120);
        if (HasFatalFailure()) return;
        EXPECT_EQ(result.wrongSwaps, 0);
        EXPECT_GT(result.moves, 10);
        EXPECT_GT(result.total, 0);
        EXPECT_GT(result.bonusesUsed, 0);
    }
}

TEST_F(Play, TheBotPrefersBonuses) {
    FixtureTemplates templates;
    const auto settings = FixtureSettings();
    const auto scoring = FixtureScoring();
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        BotMove expected;
    };
    // Rows are written from the top, so the last string is y = 0. In the second case swapping
    // (2,1) and (2,2) makes 0 0 0 0 at y = 1, while swapping (2,0) and (3,0) would make only 3 3 3
    // at y = 0.
    const Case cases[] = {
        {"tap a bonus first", {"01201", "23L23", "40140"}, {BotMove::Kind::Tap, {2, 1}, {2, 1}}},
        {"a swap that makes a line bonus beats a lower plain line",
         {"1203", "0010", "3343"},
         {BotMove::Kind::Swap, {2, 1}, {2, 2}}},
        {"lowest line first", {"20213", "13024", "00142"}, {BotMove::Kind::Swap, {2, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardSettingsSO fixture = MakeBoard(templates, c.rows);
        Match3Board board(settings, scoring);
        board.Initialize(&fixture);
        const auto move = Match3Bot::ChooseMove(board);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->kind, c.expected.kind);
        EXPECT_EQ(move->from, c.expected.from);
        EXPECT_EQ(move->to, c.expected.to);
    }
}

TEST_F(Play, ABoardWithoutAValidSwapIdles) {
    FixtureTemplates templates;
    const auto settings = FixtureSettings();
    const auto scoring = FixtureScoring();
    // Colours 0, 2 and 3 each have two gems in one column with a gap between them, but their third
    // gem is at least two columns from that gap. Colours 1 and 4 have fewer than three gems.
    const BoardSettingsSO fixture = MakeBoard(templates, {"0123", "2340", "0123"});
    Match3Board board(settings, scoring);
    board.Initialize(&fixture);
    EXPECT_FALSE(Match3Bot::ChooseMove(board).has_value());
}

}  // namespace
}  // namespace Velmora::Match3
