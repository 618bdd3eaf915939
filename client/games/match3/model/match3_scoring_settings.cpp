#include "client/games/match3/model/match3_scoring_settings.hpp"

namespace Velmora::Match3 {

float ComboMultiplier(const std::vector<ComboStep>& steps, int combo, float current) {
    for (const ComboStep& step : steps) {
        if (combo >= step.lowest && combo <= step.highest) return step.mult;
    }
    return current;
}

int MultipliedPoints(float mult, int points) {
    const float product = mult * static_cast<float>(points);
    return static_cast<int>(product);
}

}  // namespace Velmora::Match3
