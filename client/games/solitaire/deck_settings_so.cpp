/*
 * Reads a fixed deck from a JSON asset, keeping the order of the list. A missing or non-array list
 * gives an empty deck, while an asset that can't be loaded gives nullopt, so callers can tell the
 * two apart.
 */
#include "client/games/solitaire/deck_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/settings/settings_assets.hpp"

namespace Velmora::Solitaire {

DeckSettingsSO DeckSettingsSO::FromAsset(const nlohmann::json& asset) {
    DeckSettingsSO settings;
    const nlohmann::json* deck = Engine::SettingsAssets::Field(asset, "_forcedDeck");
    if (!deck || !deck->is_array()) return settings;
    for (const nlohmann::json& entry : *deck) {
        // The fallback -1 makes an absent field fail the range check below, so {"type": 0} alone
        // is skipped.
        const int type = Engine::SettingsAssets::Read(entry, "type", -1);
        const int suit = Engine::SettingsAssets::Read(entry, "suit", -1);
        if (type < 0 || type >= kRankCount || suit < 0 || suit >= kSuitCount) {
            Engine::Log::Warning("Forced deck entry skipped: rank or suit out of range");
            continue;
        }
        settings._forcedDeck.push_back({static_cast<Types>(type), static_cast<Suits>(suit)});
    }
    return settings;
}

std::optional<DeckSettingsSO> DeckSettingsSO::Load(std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora::Solitaire
