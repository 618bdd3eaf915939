/*
 * Maps each solitaire scoring category to a fixed string; the views point at literals, so they
 * stay valid for the whole run.
 */
#include "client/games/solitaire/scoring/solitaire_scoring_categories.hpp"

namespace Velmora {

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
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new category is not handled.
    return {};
}

}  // namespace Velmora
