/*
 * Builds the match-3 point table from a JSON asset and picks the multiplier for a combo count.
 * Load fetches the asset by name and leaves the reading to FromAsset.
 */
#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

// List order decides when ranges overlap. With steps 2 to 3 at 1.5 and 4 to 6 at 2, a count of 4
// gives 2, while 7 gives back previous.
float Match3ScoringSettingsSO::ComboMultiplier(int comboCount, float previous) const {
    for (const ComboStep& step : _combos) {
        if (comboCount >= step.combo.first && comboCount <= step.combo.second) return step.mult;
    }
    return previous;
}

Match3ScoringSettingsSO Match3ScoringSettingsSO::FromAsset(const nlohmann::json& asset) {
    Match3ScoringSettingsSO table;
    table.ReadTemplates(asset);
    table._match3 = ReadInfo(asset, "_match3", table._match3);
    table._match4Bonus = ReadInfo(asset, "_match4Bonus", table._match4Bonus);
    table._match5Bonus = ReadInfo(asset, "_match5Bonus", table._match5Bonus);
    table._wrongSwap = ReadInfo(asset, "_wrongSwap", table._wrongSwap);
    // Without an array here the list stays empty, and ComboMultiplier then returns previous for
    // any count.
    if (const nlohmann::json* combos = Engine::SettingsAssets::Field(asset, "_combos");
        combos && combos->is_array()) {
        for (const nlohmann::json& entry : *combos) {
            ComboStep step;
            Engine::Vector2 range =
                Engine::SettingsAssets::Read(entry, "combo", Engine::Vector2(0, 0));
            // The casts drop fractions, so an upper end of 3.9 becomes 3.
            step.combo = {static_cast<int>(range.x), static_cast<int>(range.y)};
            step.mult = Engine::SettingsAssets::Read(entry, "mult", step.mult);
            table._combos.push_back(step);
        }
    }
    return table;
}

std::optional<Match3ScoringSettingsSO> Match3ScoringSettingsSO::Load(std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora
