/*
 * Turns a JSON asset into the runner's scoring settings. Load fetches the asset by name and hands
 * it to FromAsset, which starts from a default object and overwrites it field by field.
 */
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

RunnerScoringSettingsSO RunnerScoringSettingsSO::FromAsset(const nlohmann::json& asset) {
    RunnerScoringSettingsSO t;
    t.ReadTemplates(asset);
    t._coin = ReadInfo(asset, "_coin", t._coin);
    t._bumper = ReadInfo(asset, "_bumper", t._bumper);
    t._hit = ReadInfo(asset, "_hit", t._hit);
    // The pair goes through a Vector2 for reading: x carries first and y carries second, on the
    // way in and out.
    const Engine::Vector2 range = Engine::SettingsAssets::Read(
        asset, "_multiplierDuration",
        Engine::Vector2(t._multiplierDuration.first, t._multiplierDuration.second));
    t._multiplierDuration = {range.x, range.y};
    if (const nlohmann::json* list = Engine::SettingsAssets::Field(asset, "_availableMultipliers");
        list && list->is_array()) {
        for (const nlohmann::json& value : *list) {
            // Entries that are not integers are dropped one by one: [2, 2.5, "3", 4] leaves 2 and
            // 4.
            if (value.is_number_integer()) t._availableMultipliers.push_back(value.get<int>());
        }
    }
    return t;
}

std::optional<RunnerScoringSettingsSO> RunnerScoringSettingsSO::Load(std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora
