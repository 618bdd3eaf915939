/*
 * Maps each bubble scoring category to its fixed "Score_Orbit_…" string; a value outside the enum
 * falls through the switch and gives an empty view.
 */
#include "client/games/bubble/scoring/bubble_scoring_categories.hpp"

namespace Velmora {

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

}  // namespace Velmora
