/*
 * Defines the bubble scoring categories and lists them for code that goes through
 * ScoringCategoryList.
 */
#pragma once

#include <array>
#include <string_view>

#include "client/match/scoring/scoring_categories.hpp"

namespace Velmora {

// The scoring categories of the bubble shooter.
enum class BubbleScoringCategories : int { Levels = 0, Orbit = 1, Bonus = 2 };

std::string_view Description(BubbleScoringCategories category);

template <>
struct ScoringCategoryList<BubbleScoringCategories> {
    using T = BubbleScoringCategories;
    // Written by hand: a new enumerator must be added here as well.
    static constexpr std::array kValues{T::Levels, T::Orbit, T::Bonus};
};

}  // namespace Velmora
