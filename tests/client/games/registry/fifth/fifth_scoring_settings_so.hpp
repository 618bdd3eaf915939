/*
 * Gives the fifth game of the registry tests its two scoring categories, their points and the
 * compile-time list of those categories.
 */
#pragma once

#include <array>
#include <string_view>

#include "client/match/scoring/scoring_settings_so.hpp"

namespace Velmora::Fifth {

// The fifth game's scoring categories.
enum class FifthScoringCategories : int { Stars = 0, Misses = 1 };

std::string_view Description(FifthScoringCategories category);

// Points of the fifth game.
class FifthScoringSettingsSO : public ScoringSettingsSO<FifthScoringCategories> {
  public:
    ScoringInfo _star{FifthScoringCategories::Stars, 10};
    ScoringInfo _miss{FifthScoringCategories::Misses, -5};
};

}  // namespace Velmora::Fifth

namespace Velmora {

template <>
struct ScoringCategoryList<Fifth::FifthScoringCategories> {
    using T = Fifth::FifthScoringCategories;
    // A category added to the enum has to be added here by hand, since this array does not follow
    // it.
    static constexpr std::array kValues{T::Stars, T::Misses};
};

}  // namespace Velmora
