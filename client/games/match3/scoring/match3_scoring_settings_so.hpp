#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/games/match3/scoring/match3_scoring_categories.hpp"
#include "client/match/scoring/scoring_settings_so.hpp"

namespace Velmora {

// Points of the match-3 game.
class Match3ScoringSettingsSO : public ScoringSettingsSO<Match3ScoringCategories> {
  public:
    // The combo counts from lowest to highest (both included) that give `mult`.
    struct ComboStep {
        std::pair<int, int> combo{0, 0};
        float mult = 1.0f;
    };

    ScoringInfo _match3{Match3ScoringCategories::Match3, 0};
    ScoringInfo _match4Bonus{Match3ScoringCategories::Match4, 0};
    ScoringInfo _match5Bonus{Match3ScoringCategories::Match5, 0};
    ScoringInfo _wrongSwap{Match3ScoringCategories::Swap, 0};
    std::vector<ComboStep> _combos;

    // The multiplier of the first step whose range holds the combo count; without
    // one the multiplier stays what it was.
    float ComboMultiplier(int comboCount, float previous) const;

    // Absent (logged) when the asset cannot be read.
    static std::optional<Match3ScoringSettingsSO> Load(std::string_view assetName);
    static Match3ScoringSettingsSO FromAsset(const nlohmann::json& asset);
};

}  // namespace Velmora
