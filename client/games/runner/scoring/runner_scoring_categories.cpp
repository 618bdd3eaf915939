/*
 * Maps each runner scoring category to a fixed string key; a value outside the three cases falls
 * past the switch and gives an empty view.
 */
#include "client/games/runner/scoring/runner_scoring_categories.hpp"

namespace Velmora {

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
