/*
 * Turns the scoring categories of four games into text keys, with one overload per enumeration, so
 * the argument's type picks the game. The overloads share no state and need no call order. Each
 * returned view points at a string literal, which lives as long as the program, so a caller may
 * keep it without copying.
 */
#include "client/match/scoring/scoring_categories.hpp"

namespace Velmora {

std::string_view Description(Match3ScoringCategories category) {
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
    // Reached only by a value outside the enumerators, such as an integer cast to the type. With
    // no default label in the switch, compilers that check enum switches can report a newly added
    // category.
    return {};
}

std::string_view Description(SolitaireScoringCategories category) {
    switch (category) {
        case SolitaireScoringCategories::Tableau:
            return "Score_Solitaire_Tableau";
        case SolitaireScoringCategories::Stock:
            return "Score_Solitaire_Stocks";
        case SolitaireScoringCategories::Foundation:
            return "Score_Solitaire_Foundations";
        case SolitaireScoringCategories::Malus:
            return "Score_Solitaire_Malus";
        case SolitaireScoringCategories::Hint:
            return "Score_Solitaire_Hint";
        case SolitaireScoringCategories::Time:
            return "FinalScore_TimeScore";
    }
    return {};
}

std::string_view Description(BubbleScoringCategories category) {
    switch (category) {
        case BubbleScoringCategories::Levels:
            return "Score_Orbit_Level";
        case BubbleScoringCategories::Orbit:
            return "Score_Orbit_Orbit";
        case BubbleScoringCategories::Bonus:
            return "Score_Orbit_Bonus";
    }
    return {};
}

std::string_view Description(RunnerScoringCategories category) {
    switch (category) {
        case RunnerScoringCategories::Coin:
            return "Score_Runner_Coins";
        case RunnerScoringCategories::Collisions:
            return "Score_Runner_Malus";
        case RunnerScoringCategories::Bumper:
            return "Score_Runner_Bumper";
    }
    return {};
}

}  // namespace Velmora
