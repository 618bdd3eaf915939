#pragma once

#include <deque>
#include <string>
#include <vector>

#include "client/games/match3/model/color_clear.hpp"
#include "client/games/match3/model/line_clear.hpp"
#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3::Testing {

struct SentScore {
    Match3ScoringCategories category;
    int points;
    Vector2 position;
};

// Records what the board reports; draws the floating number's two floats as the
// in-match display does, so draw counts match a real match.
class RecordingSignals : public BoardSignals {
  public:
    void ToggleInputs(bool on) override { inputs.push_back(on); }
    void SendScore(const ScoringInfo& info, int points, Vector2 position) override;
    void GemDisappearing(const Gem&, const Vector2* flyTo) override {
        ++disappearing;
        if (flyTo) ++flying;
    }

    std::vector<bool> inputs;
    std::vector<SentScore> scores;
    int disappearing = 0;
    int flying = 0;
    bool drawFloatingNumbers = true;

    int Total(Match3ScoringCategories category) const;
    int Count(Match3ScoringCategories category) const;
};

// Gem templates for fixtures: colour types 0-5 ('0'-'5'), a line bonus 'L' (-1), a colour
// bonus 'C' (-2), a two-hit colour-0 gem 'H' and an immovable stone 'X' (type 9).
class FixtureTemplates {
  public:
    FixtureTemplates();
    const GemTemplate* For(char c) const;
    const GemTemplate* Colour(int type) const {
        return &templates_[static_cast<std::size_t>(type)];
    }
    const GemTemplate* Line() const { return line_; }
    const GemTemplate* Color() const { return color_; }

  private:
    std::deque<GemTemplate> templates_;
    const GemTemplate* line_ = nullptr;
    const GemTemplate* color_ = nullptr;
    const GemTemplate* tough_ = nullptr;
    const GemTemplate* stone_ = nullptr;
};

// A board from text rows, top row first; the bottom row is y = 0 and the first column x = 0.
// Characters: a gem template (placed), '#' an empty playable cell, 'S' a spawner, '.' none.
BoardSettingsSO MakeBoard(const FixtureTemplates& templates, const std::vector<std::string>& rows,
                          int colours = 5, bool withBonuses = true);

Match3ScoringSettingsSO FixtureScoring();
Match3SettingsSO FixtureSettings();

// The type grid, top row first ('.' no cell, ' ' no resting gem, 'L'/'C' bonuses).
std::vector<std::string> Grid(const Match3Board& board);

// Steps at 60 frames per second until the board is quiescent; answers the frames run.
int RunUntilQuiet(Match3Board& board, int maxFrames = 20000);
void RunFrames(Match3Board& board, int frames);

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace Velmora::Match3::Testing
