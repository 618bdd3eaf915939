/*
 * Defines the categories that solitaire points fall under and lists them for the shared scoring
 * templates.
 */
#pragma once

#include <array>
#include <string_view>

#include "client/match/scoring/scoring_categories.hpp"

namespace Velmora {

// The scoring categories of solitaire.
enum class SolitaireScoringCategories : int {
    Tableau = 0,
    Stock = 1,
    Foundation = 2,
    Malus = 3,
    Hint = 4,
    Time = 5,
};

std::string_view Description(SolitaireScoringCategories category);

template <>
struct ScoringCategoryList<SolitaireScoringCategories> {
    using T = SolitaireScoringCategories;
    // Kept in numeric order, so the entry at index i has the value i; a new enumerator must be
    // added here by hand.
    static constexpr std::array kValues{T::Tableau, T::Stock, T::Foundation,
                                        T::Malus,   T::Hint,  T::Time};
};

}  // namespace Velmora
