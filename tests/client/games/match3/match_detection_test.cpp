#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random/shared_random.hpp"
#include "tests/client/games/match3/board_fixture.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SharedRandom;
using namespace Testing;

class MatchDetection : public ::testing::Test {
  protected:
    void Build(const std::vector<std::string>& rows, bool withBonuses = true) {
        fixture = MakeBoard(templates, rows, 5, withBonuses);
        board = std::make_unique<Match3Board>(settings, scoring, &signals);
        board->Initialize(&fixture);
    }
    std::vector<Cell> Claimed() const {
        std::vector<Cell> cells;
        for (Cell c : board->CellOrder()) {
            const BoardCell* cell = board->FindCell(c);
            if (cell->ContainingGem && cell->ContainingGem->CurrentMatch) cells.push_back(c);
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

struct DetectionCase {
    const char* name;
    std::vector<std::string> rows;  // top row first, bottom row y = 0
    Cell start;
    bool matches;
    int claimed;        // gems claimed by the match
    const char* bonus;  // spawned bonus name, or "" for none
    int match3Points;   // points of the plain-line entry, 0 when a bonus is made
};

TEST_F(MatchDetection, ShapesAndLines) {
    const DetectionCase cases[] = {
        {"horizontal three", {"12312", "00012"}, {0, 0}, true, 3, "", 30},
        {"vertical three", {"0123", "0231", "0312"}, {0, 0}, true, 3, "", 30},
        {"pair only", {"1231", "0012"}, {0, 0}, false, 0, "", 0},
        {"diagonal is no line", {"1201", "1021", "0212"}, {0, 0}, false, 0, "", 0},
        {"four in a row makes a line bonus", {"123123", "000012"}, {0, 0}, true, 4, "LineBonus", 0},
        {"four in a column makes a line bonus",
         {"01", "02", "03", "01"},
         {0, 0},
         true,
         4,
         "LineBonus",
         0},
        {"five in a row makes a colour bonus",
         {"1231231", "0000012"},
         {0, 0},
         true,
         5,
         "ColorBonus",
         0},
        {"L of five makes a colour bonus",
         {"0123", "0231", "0001"},
         {0, 0},
         true,
         5,
         "ColorBonus",
         0},
        {"L turned to a bottom-right corner",
         {"1230", "2310", "1000"},
         {3, 0},
         true,
         5,
         "ColorBonus",
         0},
        {"T of five makes a colour bonus", {"000", "203", "101"}, {1, 2}, true, 5, "ColorBonus", 0},
        {"bonus start never matches", {"L00", "123"}, {0, 1}, false, 0, "", 0},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.rows);
        signals.scores.clear();
        EXPECT_EQ(board->CheckForMatch(c.start, false), c.matches);
        EXPECT_TRUE(Claimed().empty()) << "a check without creation claims nothing";
        EXPECT_EQ(board->CheckForMatch(c.start, true), c.matches);
        EXPECT_EQ(static_cast<int>(Claimed().size()), c.claimed);
        if (!c.matches) continue;
        bool found = false;
        for (Cell cell : board->CellOrder()) {
            const BoardCell* bc = board->FindCell(cell);
            if (bc->ContainingGem && bc->ContainingGem->CurrentMatch) {
                const GemTemplate* spawned = bc->ContainingGem->CurrentMatch->SpawnedBonus;
                EXPECT_EQ(spawned ? spawned->Name : std::string(), std::string(c.bonus));
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(signals.Total(Match3ScoringCategories::Match3), c.match3Points);
        EXPECT_EQ(signals.Count(Match3ScoringCategories::Match3), c.match3Points ? 1 : 0);
    }
}

TEST_F(MatchDetection, AnLWithoutAFittingShapeLosesOnlyItsLastRun) {
    // Two runs of three sharing the corner (0,0); no bonus shapes on this board.
    Build({"0123", "0231", "0001"}, false);
    ASSERT_TRUE(board->CheckForMatch({0, 0}, true));
    // Both runs are found from (0,0) and again from their far ends; the row's far end
    // (2,0) is visited last, so the row goes and the column's upper cells stay.
    EXPECT_EQ(Claimed(), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(MatchDetection, ATwoByThreeBlockLosesOneRowAndKeepsTheOther) {
    Build({"1231", "0001", "0002"}, false);
    ASSERT_TRUE(board->CheckForMatch({0, 0}, true));
    const auto claimed = Claimed();
    ASSERT_EQ(claimed.size(), 3u);
    // The upper row's cells are queued more than once, so its run is found last; the
    // bottom row stays on the board although it is a line of three.
    EXPECT_EQ(claimed, (std::vector<Cell>{{0, 1}, {1, 1}, {2, 1}}));
}

// The group as first written: a cell is collected each time it is dequeued, and queued once
// per neighbour that reaches it before its first visit. Kept here to pin which run is found
// last; it grows exponentially with the group, so boards stay small.
std::vector<Cell> DuplicatingFloodFill(const Match3Board& board, Cell start) {
    const int type = board.FindCell(start)->ContainingGem->GemType();
    std::vector<Cell> group, visited, queue{start};
    auto seen = [&](Cell c) {
        return std::find(visited.begin(), visited.end(), c) != visited.end();
    };
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Cell c = queue[head];
        group.push_back(c);
        if (!seen(c)) visited.push_back(c);
        for (Cell step : Neighbours) {
            const Cell next = c + step;
            const BoardCell* cell = board.FindCell(next);
            if (seen(next) || !cell || !cell->CanMatch()) continue;
            if (cell->ContainingGem->CurrentMatch || cell->ContainingGem->GemType() != type)
                continue;
            queue.push_back(next);
        }
    }
    return group;
}

// The last run of three walking the duplicated group backwards.
std::vector<Cell> LastRun(const std::vector<Cell>& group) {
    std::vector<Cell> members = group;
    std::sort(members.begin(), members.end());
    auto in = [&](Cell c) { return std::binary_search(members.begin(), members.end(), c); };
    for (auto c = group.rbegin(); c != group.rend(); ++c) {
        for (auto step = Neighbours.rbegin(); step != Neighbours.rend(); ++step) {
            if (in(*c + *step)) continue;
            std::vector<Cell> walk;
            for (Cell w = *c; in(w); w = w - *step) walk.push_back(w);
            if (walk.size() >= 3) return walk;
        }
    }
    return {};
}

TEST_F(MatchDetection, TheLineFoundIsTheLastRunOfTheDuplicatingWalk) {
    // Two colours on 6x6 boards make groups with many shortest paths, where the order of
    // each cell's last copy decides the line.
    SharedRandom::Seed(20270101);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> rows(6, std::string(6, '0'));
        for (auto& row : rows) {
            for (char& c : row) c = static_cast<char>('0' + SharedRandom::RangeInt(0, 2));
        }
        Build(rows, false);
        for (Cell start : board->CellOrder()) {
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << " start " << start.x << "," << start.y);
            const std::vector<Cell> reference = DuplicatingFloodFill(*board, start);
            const MatchFinding finding = board->FindMatch(start);
            EXPECT_EQ(finding.line, LastRun(reference));
            std::vector<Cell> members = reference;
            std::sort(members.begin(), members.end());
            members.erase(std::unique(members.begin(), members.end()), members.end());
            std::vector<Cell> found = finding.group;
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, members);
        }
    }
}

TEST_F(MatchDetection, ClaimedGemsAreNeverClaimedTwice) {
    Build({"12312", "00012"});
    ASSERT_TRUE(board->CheckForMatch({0, 0}, true));
    EXPECT_FALSE(board->CheckForMatch({1, 0}, true));
    EXPECT_EQ(board->PendingMatches(), 1u);
}

TEST_F(MatchDetection, LineAwayFromTheStartGetsItsOriginDrawnAmongTheLineCells) {
    // From (0,1) the group reaches the bottom row, its only run of three; the run is found
    // last from its far end, so the line is (2,0), (1,0), (0,0).
    Build({"1231", "0231", "0001"}, false);
    const int seed = 77;
    SharedRandom::Seed(seed);
    ASSERT_TRUE(board->CheckForMatch({0, 1}, true));
    const auto after = SharedRandom::State();
    EXPECT_EQ(Claimed(), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}}));

    SharedRandom::Seed(seed);
    const std::vector<Cell> line{{2, 0}, {1, 0}, {0, 0}};
    const Cell origin = line[static_cast<std::size_t>(SharedRandom::RangeInt(0, 3))];
    SharedRandom::RangeFloat(0.0f, 1.0f);
    SharedRandom::RangeFloat(0.0f, 1.0f);
    EXPECT_EQ(SharedRandom::State(), after) << "the origin draw, then the number's two floats";
    ASSERT_EQ(signals.scores.size(), 1u);
    EXPECT_EQ(signals.scores[0].position, origin.Centre());
    EXPECT_EQ(signals.scores[0].points, 30);
}

TEST_F(MatchDetection, MatchAtTheStartDrawsOnlyTheBonus) {
    Build({"123123", "000012"});
    SharedRandom::Seed(3);
    ASSERT_TRUE(board->CheckForMatch({0, 0}, true));
    const auto after = SharedRandom::State();
    SharedRandom::Seed(3);
    SharedRandom::RangeInt(0, 1);
    EXPECT_EQ(SharedRandom::State(), after) << "one candidate still costs a draw";
    EXPECT_TRUE(signals.scores.empty());
}

}  // namespace
}  // namespace Velmora::Match3
