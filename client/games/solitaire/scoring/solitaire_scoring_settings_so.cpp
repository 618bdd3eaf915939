/*
 * Fills the solitaire point table from a JSON settings asset and computes time bonuses from its
 * entries. Load fetches the asset by name and passes it to FromAsset, which can also be used
 * directly on JSON already at hand.
 */
#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

int SolitaireScoringSettingsSO::TimeBonus(const ScoringInfo& info, float remainingSeconds) {
    // Multiplies before truncating, so part seconds still count: 12.5 s at 3 points is 37.5 and
    // gives 37, not 36.
    return static_cast<int>(remainingSeconds * static_cast<float>(info.scoreToAdd));
}

SolitaireScoringSettingsSO SolitaireScoringSettingsSO::FromAsset(const nlohmann::json& asset) {
    SolitaireScoringSettingsSO t;
    t.ReadTemplates(asset);
    // Here and below, the field's current value goes in as the fallback, which keeps the defaults
    // in one place, the header.
    t._revealCard = ReadInfo(asset, "_revealCard", t._revealCard);
    t._removeCardFromStock = ReadInfo(asset, "_removeCardFromStock", t._removeCardFromStock);
    t._addCardToFoundation = ReadInfo(asset, "_addCardToFoundation", t._addCardToFoundation);
    t._revealColumn = ReadInfo(asset, "_revealColumn", t._revealColumn);
    t._finishFoundation = ReadInfo(asset, "_finishFoundation", t._finishFoundation);
    t._hintMalus = ReadInfo(asset, "_hintMalus", t._hintMalus);
    t._stockPileMalus = ReadInfo(asset, "_stockPileMalus", t._stockPileMalus);
    t._stockShuffleWithoutMalus = Engine::SettingsAssets::Read(asset, "_stockShuffleWithoutMalus",
                                                               t._stockShuffleWithoutMalus);
    t._timeBonusOnClear = ReadInfo(asset, "_timeBonusOnClear", t._timeBonusOnClear);
    t._timeBonusOnNoMoreMoves =
        ReadInfo(asset, "_timeBonusOnNoMoreMoves", t._timeBonusOnNoMoreMoves);
    t._timeBonusOnTimeout = ReadInfo(asset, "_timeBonusOnTimeout", t._timeBonusOnTimeout);
    return t;
}

std::optional<SolitaireScoringSettingsSO> SolitaireScoringSettingsSO::Load(
    std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    // An asset that cannot be loaded yields no settings at all, so the caller can tell it from a
    // table of zero points.
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora
