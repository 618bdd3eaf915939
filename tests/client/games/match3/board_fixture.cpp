/*
 * Builds the small boards, settings and gem templates that match-3 tests share, and the tools to
 * run and read a board. Text rows become board settings through MakeBoard, which looks characters
 * up in FixtureTemplates, and Grid turns a finished board back into text. A signal recorder
 * collects the scores a board reports. Code run at start-up also hooks into GoogleTest to quiet
 * the log and to reset the shared bonus state before a test.
 */
#include "tests/client/games/match3/board_fixture.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3::Testing {
namespace {

// Keeps the board's bounds lines out of the test output; every test starts from the
// process-wide bonus state of a fresh start.
class Match3TestEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { Engine::Log::SetStderrEnabled(false); }
};

class ResetSharedBonusState : public ::testing::EmptyTestEventListener {
    // GoogleTest sends this event before it constructs the fixture object, so code in a fixture's
    // SetUp already sees the reset state.
    void OnTestStart(const ::testing::TestInfo&) override {
        LineClear::ResetShared();
        ColorClear::ResetShared();
    }
};

// Nothing reads this constant; initialising it does the registering, which has to happen before
// the tests are run. GoogleTest takes ownership of both objects, so they are not deleted here.
[[maybe_unused]] const bool kRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new Match3TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetSharedBonusState);
    return true;
}();

}  // namespace

void RecordingSignals::SendScore(const ScoringInfo& info, int points, Vector2 position) {
    scores.push_back({info.scoringCategory, points, position});
    if (drawFloatingNumbers) {
        // The values are thrown away because just the two steps of the shared generator matter.
        // With drawFloatingNumbers off, recording a score leaves the random stream as it was.
        Engine::SharedRandom::RangeFloat(-0.5f, 0.5f);
        Engine::SharedRandom::RangeFloat(0.5f, 1.0f);
    }
}

// Penalties count too: with the fixture scoring, one wrong swap brings the Swap total to -10.
int RecordingSignals::Total(Match3ScoringCategories category) const {
    int total = 0;
    for (const SentScore& s : scores) {
        if (s.category == category) total += s.points;
    }
    return total;
}

int RecordingSignals::Count(Match3ScoringCategories category) const {
    int count = 0;
    for (const SentScore& s : scores) {
        if (s.category == category) ++count;
    }
    return count;
}

FixtureTemplates::FixtureTemplates() {
    // These six must come first and in this order, because Colour uses the type directly as an
    // index into templates_.
    for (int type = 0; type <= 5; ++type) {
        templates_.push_back({"T" + std::to_string(type), type, 1, true, GemKind::Plain, {}});
    }
    templates_.push_back({"LineBonus",
                          -1,
                          1,
                          true,
                          GemKind::LineClear,
                          {MatchShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, false)}});
    // The address stays valid while more templates are added, since a deque does not move its
    // elements on push_back. A vector could reallocate and leave this pointer dangling.
    line_ = &templates_.back();
    templates_.push_back({"ColorBonus",
                          -2,
                          1,
                          true,
                          GemKind::ColorClear,
                          {MatchShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true, false),
                           MatchShape({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, true, true),
                           MatchShape({{0, 2}, {1, 2}, {2, 2}, {1, 1}, {1, 0}}, true, false)}});
    color_ = &templates_.back();
    // It has type 0 like the plain colour 0 gem, so Grid prints both as '0'.
    templates_.push_back({"Tough", 0, 2, true, GemKind::Plain, {}});
    tough_ = &templates_.back();
    templates_.push_back({"Stone", 9, 1, false, GemKind::Plain, {}});
    stone_ = &templates_.back();
}

const GemTemplate* FixtureTemplates::For(char c) const {
    if (c >= '0' && c <= '5') return Colour(c - '0');
    if (c == 'L') return line_;
    if (c == 'C') return color_;
    if (c == 'H') return tough_;
    if (c == 'X') return stone_;
    // MakeBoard relies on this null to leave out a character such as '.', which then produces no
    // cell.
    return nullptr;
}

// The board stores pointers into templates, so that object must outlive the board. The colours
// argument limits just the random fill, as a placed gem may have a type outside it. It must not
// exceed 6, because Colour does not check its index.
BoardSettingsSO MakeBoard(const FixtureTemplates& templates, const std::vector<std::string>& rows,
                          int colours, bool withBonuses) {
    BoardSettingsSO board;
    board.Name = "fixture";
    const int top = static_cast<int>(rows.size()) - 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const char c = rows[r][i];
            // The rows are flipped so that y grows upwards: with four rows, the first gets y = 3
            // and the last y = 0.
            const Cell cell{static_cast<int>(i), top - static_cast<int>(r)};
            if (c == 'S') {
                board._board.Spawners.push_back({cell, {}});
            } else if (c == '#') {
                board._board.Placers.push_back({cell, nullptr});
            } else if (const GemTemplate* gem = templates.For(c)) {
                board._board.Placers.push_back({cell, gem});
            }
        }
    }
    for (int type = 0; type < colours; ++type)
        board._gemsAvailable.push_back(templates.Colour(type));
    if (withBonuses) board._bonusAvailable = {templates.Line(), templates.Color()};
    return board;
}

Match3ScoringSettingsSO FixtureScoring() {
    Match3ScoringSettingsSO values;
    values._match3 = {Match3ScoringCategories::Match3, 10};
    values._match4Bonus = {Match3ScoringCategories::Match4, 20};
    values._match5Bonus = {Match3ScoringCategories::Match5, 25};
    values._wrongSwap = {Match3ScoringCategories::Swap, -10};
    // The ranges follow one another without a gap from 1 to 1000, so a combo of 3 falls in {2, 3}
    // and multiplies by 1.1.
    values._combos = {{{1, 1}, 1.0f}, {{2, 3}, 1.1f}, {{4, 5}, 1.25f}, {{6, 1000}, 1.5f}};
    return values;
}

Match3SettingsSO FixtureSettings() {
    Match3SettingsSO settings;
    settings._fallCurve = FallCurve({{0.0f, 0.5f}, {0.5f, 1.0f}});
    settings._fallSpeed = 35.0f;
    return settings;
}

std::vector<std::string> Grid(const Match3Board& board) {
    std::vector<std::string> rows;
    const CellBounds b = board.Bounds();
    // Both ends of the bounds belong to the board, so the loops include them; stopping one short
    // would lose the top row and the last column.
    for (int y = b.position.y + b.size.y; y >= b.position.y; --y) {
        std::string row;
        for (int x = b.position.x; x <= b.position.x + b.size.x; ++x) {
            const BoardCell* cell = board.FindCell({x, y});
            if (!cell) {
                row += '.';
            } else if (!cell->ContainingGem) {
                row += ' ';
            } else {
                const int type = cell->ContainingGem->GemType();
                // Adding to '0' gives a readable digit for types 0 to 9, which covers the stone's
                // type 9. The two negative bonus types need their own letters.
                row += type == -1 ? 'L' : type == -2 ? 'C' : static_cast<char>('0' + type);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

int RunUntilQuiet(Match3Board& board, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // The step comes before the test, so at least one frame runs even on a quiet board. An
        // answer of maxFrames can mean that the board settled on the last frame or that the frames
        // ran out; IsQuiescent tells which.
        board.Update(kFrame);
        if (board.IsQuiescent()) return frame;
    }
    return maxFrames;
}

void RunFrames(Match3Board& board, int frames) {
    // Runs the exact number of frames even if the board settles earlier, which suits checks in the
    // middle of a fall.
    for (int i = 0; i < frames; ++i) board.Update(kFrame);
}

}  // namespace Velmora::Match3::Testing
