/*
 * Supplies the texts and colours for drawing cards, starting from built-in defaults that a
 * settings asset may override field by field. The lookups compute an index from suit and rank, so
 * the order and size of each table are part of the contract.
 */
#include "client/games/solitaire/card_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora::Solitaire {

namespace {

// Lookups return references, so the fallback for a bad index needs storage that outlives the call.
const std::string kEmpty;

std::vector<std::string> ReadTexts(const nlohmann::json& asset, std::string_view key,
                                   std::vector<std::string> fallback, std::size_t count) {
    const nlohmann::json* list = Engine::SettingsAssets::Field(asset, key);
    // A list of the wrong length is rejected whole, because its entries could no longer be matched
    // to suits and ranks. An item that is not a string still takes up a slot, so those after it
    // keep their index.
    if (!list || !list->is_array() || list->size() != count) return fallback;
    std::vector<std::string> texts;
    for (const nlohmann::json& item : *list)
        texts.push_back(item.is_string() ? item.get<std::string>() : "");
    return texts;
}

const std::string& At(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : kEmpty;
}

}  // namespace

CardSettingsSO::CardSettingsSO()
    : _suitSprites{"\u2660", "\u2663", "\u2665", "\u2666"},
      _typeSprites{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K",
                   "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"},
      _figuresSprites{"J\u2660", "Q\u2660", "K\u2660", "J\u2663", "Q\u2663", "K\u2663",
                      "J\u2665", "Q\u2665", "K\u2665", "J\u2666", "Q\u2666", "K\u2666"} {}

const std::string& CardSettingsSO::SuitSprite(Suits suit) const {
    return At(_suitSprites, static_cast<int>(suit));
}

const std::string& CardSettingsSO::TypeSprite(Suits suit, Types type) const {
    // Ranks count from 0 for the ace: a black ace reads entry 0, and a red queen reads 13 + 11 =
    // 24.
    return At(_typeSprites, (IsRed(suit) ? kRankCount : 0) + RankNumber(type));
}

const std::string& CardSettingsSO::FigureSprite(Suits suit, Types type) const {
    // Each suit has three entries: the king of hearts is 2 * 3 + 12 - 10 = 8. A lower rank may
    // land in the previous suit's entries instead of out of range, so callers must pass court
    // cards only.
    return At(_figuresSprites, static_cast<int>(suit) * 3 + RankNumber(type) - 10);
}

CardSettingsSO CardSettingsSO::FromAsset(const nlohmann::json& asset) {
    // Starting from the defaults lets an asset list only the fields it changes.
    CardSettingsSO s;
    s._suitSprites = ReadTexts(asset, "_suitSprites", s._suitSprites, 4);
    s._typeSprites = ReadTexts(asset, "_typeSprites", s._typeSprites, 26);
    s._figuresSprites = ReadTexts(asset, "_figuresSprites", s._figuresSprites, 12);
    s._redInk = Engine::SettingsAssets::Read(asset, "_redInk", s._redInk);
    s._blackInk = Engine::SettingsAssets::Read(asset, "_blackInk", s._blackInk);
    s._faceColor = Engine::SettingsAssets::Read(asset, "_faceColor", s._faceColor);
    s._backColor = Engine::SettingsAssets::Read(asset, "_backColor", s._backColor);
    s._backPatternColor =
        Engine::SettingsAssets::Read(asset, "_backPatternColor", s._backPatternColor);
    s._glowColor = Engine::SettingsAssets::Read(asset, "_glowColor", s._glowColor);
    return s;
}

std::optional<CardSettingsSO> CardSettingsSO::Load(std::string_view assetName) {
    auto asset = Engine::SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    return FromAsset(*asset);
}

}  // namespace Velmora::Solitaire
