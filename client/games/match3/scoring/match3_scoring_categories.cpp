/*
 * Gives each match-3 scoring category the string that stands for it.
 */
#include "client/games/match3/scoring/match3_scoring_categories.hpp"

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
    // A value outside the enumerators, such as a cast integer, gets an empty view.
    return {};
}

}  // namespace Velmora
