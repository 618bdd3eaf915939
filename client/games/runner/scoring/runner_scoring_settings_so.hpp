/*
 * Holds the runner's scoring values as loaded from an asset, on top of the templates shared by
 * scoring settings. Load gives nothing when the asset cannot be loaded, while FromAsset works on
 * JSON already in hand.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/games/runner/scoring/runner_scoring_categories.hpp"
#include "client/match/scoring/scoring_settings_so.hpp"

namespace Velmora {

// Points of the runner, and the multiplier bonus ranges.
class RunnerScoringSettingsSO : public ScoringSettingsSO<RunnerScoringCategories> {
  public:
    using C = RunnerScoringCategories;
    ScoringInfo _coin{C::Coin, 0};
    ScoringInfo _bumper{C::Bumper, 0};
    ScoringInfo _hit{C::Collisions, 0};
    std::pair<float, float> _multiplierDuration{0.0f, 0.0f};
    // Stays empty when the asset has no such array, so check before picking from it.
    std::vector<int> _availableMultipliers;

    static std::optional<RunnerScoringSettingsSO> Load(std::string_view assetName);
    static RunnerScoringSettingsSO FromAsset(const nlohmann::json& asset);
};

}  // namespace Velmora
