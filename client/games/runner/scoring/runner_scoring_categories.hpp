/*
 * Names what the runner scores and specialises the category list, so templates over a category
 * type can go through its values.
 */
#pragma once

#include <array>
#include <string_view>

#include "client/match/scoring/scoring_categories.hpp"

namespace Velmora {

// The scoring categories of the runner.
enum class RunnerScoringCategories : int { Coin = 0, Collisions = 1, Bumper = 2 };

std::string_view Description(RunnerScoringCategories category);

template <>
struct ScoringCategoryList<RunnerScoringCategories> {
    using T = RunnerScoringCategories;
    // Nothing derives this list from the enum: a new enumerator has to be added here as well.
    static constexpr std::array kValues{T::Coin, T::Collisions, T::Bumper};
};

}  // namespace Velmora
