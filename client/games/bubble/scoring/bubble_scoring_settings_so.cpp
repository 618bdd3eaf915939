/*
 * Builds the bubble scoring settings from a JSON asset: Load fetches it by name and passes it to
 * FromAsset, which starts from a default object and fills it field by field.
 */
#include "client/games/bubble/scoring/bubble_scoring_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

BubbleScoringSettingsSO BubbleScoringSettingsSO::FromAsset(const nlohmann::json& asset) {
    BubbleScoringSettingsSO t;
    t.ReadTemplates(asset);
    // Each field goes in with its declared value, which carries its category.
    t._levelFinished = ReadInfo(asset, "_levelFinished", t._levelFinished);
    t._reachedLine = ReadInfo(asset, "_reachedLine", t._reachedLine);
    t._orbitMatch = ReadInfo(asset, "_orbitMatch", t._orbitMatch);
    t._orbitFall = ReadInfo(asset, "_orbitFall", t._orbitFall);
    t._lineBonus = ReadInfo(asset, "_lineBonus", t._lineBonus);
    t._bombBonus = ReadInfo(asset, "_bombBonus", t._bombBonus);
    t._colorBonus = ReadInfo(asset, "_colorBonus", t._colorBonus);
    return t;
}

std::optional<BubbleScoringSettingsSO> BubbleScoringSettingsSO::Load(std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    // A failed load gives nullopt, so callers can tell it from settings full of zeros.
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora
