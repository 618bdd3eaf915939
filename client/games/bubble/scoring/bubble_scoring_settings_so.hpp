/*
 * Holds one ScoringInfo for each thing the bubble game scores, tied to its category and starting
 * with 0 until FromAsset reads the asset.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/games/bubble/scoring/bubble_scoring_categories.hpp"
#include "client/match/scoring/scoring_settings_so.hpp"

namespace Velmora {

// Points of the bubble shooter.
class BubbleScoringSettingsSO : public ScoringSettingsSO<BubbleScoringCategories> {
  public:
    using C = BubbleScoringCategories;
    // FromAsset finds these by string keys equal to the member names, so renaming a member does
    // not rename its key.
    ScoringInfo _levelFinished{C::Levels, 0};
    ScoringInfo _reachedLine{C::Levels, 0};
    ScoringInfo _orbitMatch{C::Orbit, 0};
    ScoringInfo _orbitFall{C::Orbit, 0};
    ScoringInfo _lineBonus{C::Bonus, 0};
    ScoringInfo _bombBonus{C::Bonus, 0};
    ScoringInfo _colorBonus{C::Bonus, 0};

    static std::optional<BubbleScoringSettingsSO> Load(std::string_view assetName);
    static BubbleScoringSettingsSO FromAsset(const nlohmann::json& asset);
};

}  // namespace Velmora
