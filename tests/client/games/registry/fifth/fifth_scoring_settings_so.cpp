/*
 * Maps the Stars and Misses categories to their score keys; any other value falls through to an
 * empty view.
 */
#include "tests/client/games/registry/fifth/fifth_scoring_settings_so.hpp"

namespace Velmora::Fifth {

std::string_view Description(FifthScoringCategories category) {
    switch (category) {
        case FifthScoringCategories::Stars:
            return "Score_Fifth_Stars";
        case FifthScoringCategories::Misses:
            return "Score_Fifth_Misses";
    }
    return {};
}

}  // namespace Velmora::Fifth
