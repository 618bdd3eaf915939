#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace Velmora::Match3 {

enum class Match3ScoringCategories { Match3 = 0, Match4 = 1, Match5 = 2, Swap = 3 };

inline constexpr std::array<Match3ScoringCategories, 4> AllScoringCategories{
    Match3ScoringCategories::Match3, Match3ScoringCategories::Match4,
    Match3ScoringCategories::Match5, Match3ScoringCategories::Swap};

// The description text of a category: the score key and the "Game_General" label key.
constexpr std::string_view CategoryKey(Match3ScoringCategories category) {
    switch (category) {
        case Match3ScoringCategories::Match3:
            return "Score_Match_Match3";
        case Match3ScoringCategories::Match4:
            return "Score_Match_Match4";
        case Match3ScoringCategories::Match5:
            return "Score_Match_Match5";
        case Match3ScoringCategories::Swap:
            return "Score_Match_Malus";
    }
    return "";
}

struct ScoringInfo {
    Match3ScoringCategories scoringCategory = Match3ScoringCategories::Match3;
    int scoreToAdd = 0;
};

struct ComboStep {
    int lowest = 0;
    int highest = 0;
    float mult = 1.0f;
};

// The game's scoring table values.
struct Match3ScoringValues {
    ScoringInfo _match3{Match3ScoringCategories::Match3, 10};
    ScoringInfo _match4Bonus{Match3ScoringCategories::Match4, 20};
    ScoringInfo _match5Bonus{Match3ScoringCategories::Match5, 20};
    ScoringInfo _wrongSwap{Match3ScoringCategories::Swap, -10};
    std::vector<ComboStep> _combos;
};

// Combo multiplier rule: the first step whose range holds the count, ends included;
// without one the multiplier stays as it was.
float ComboMultiplier(const std::vector<ComboStep>& steps, int combo, float current);

// mult x points in float, truncated toward zero.
int MultipliedPoints(float mult, int points);

}  // namespace Velmora::Match3
