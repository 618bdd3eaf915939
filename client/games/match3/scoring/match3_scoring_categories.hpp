/*
 * Defines the match-3 scoring categories and lists them at compile time.
 */
#pragma once

#include <array>
#include <string_view>

#include "client/match/scoring/scoring_categories.hpp"

namespace Velmora {

// The scoring categories of the match-3 game.
enum class Match3ScoringCategories : int { Match3 = 0, Match4 = 1, Match5 = 2, Swap = 3 };

std::string_view Description(Match3ScoringCategories category);

template <>
struct ScoringCategoryList<Match3ScoringCategories> {
    using T = Match3ScoringCategories;
    // The list is kept by hand, so a new enumerator must be added here too.
    static constexpr std::array kValues{T::Match3, T::Match4, T::Match5, T::Swap};
};

}  // namespace Velmora
