/*
 * Turns a multiplier and a base score into whole points: 1.5 times 25 is 37.5 and gives 37.
 */
#include "client/games/match3/model/match3_scoring_settings.hpp"

namespace Velmora::Match3 {

int MultipliedPoints(float mult, int points) {
    const float product = mult * static_cast<float>(points);
    return static_cast<int>(product);
}

}  // namespace Velmora::Match3
