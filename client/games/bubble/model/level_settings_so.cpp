/*
 * Loads the shooter's settings and layouts from JSON assets and picks a layout at random.
 * BubbleSettingsSO::Load reads both layout lists through ReadLayouts, which calls
 * LevelSettingsSO::Load for each name. One failure there fails the whole load, so settings that
 * come back from it have no empty list. GetRandomLevel and TemplateAt then hand out references
 * into the loaded data instead of copies.
 */
#include "client/games/bubble/model/level_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/settings/settings_assets.hpp"

namespace Velmora::Bubble {

using Engine::SettingsAssets;

std::string_view LevelSettingsSO::TemplateAt(int x, int y) const {
    if (x < 0 || y < 0) return {};
    // With sizeX 10, cell (3, 2) is element 23. x is not compared with sizeX, so callers must keep
    // it inside the row: (10, 0) would read the element of (0, 1).
    std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(sizeX) + static_cast<std::size_t>(x);
    // The view points into Blocks and holds only while that list is unchanged.
    return index < Blocks.size() ? std::string_view(Blocks[index]) : std::string_view();
}

std::optional<LevelSettingsSO> LevelSettingsSO::Load(std::string_view assetName) {
    auto asset = SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    LevelSettingsSO level;
    level.name = SettingsAssets::Read(*asset, "name", std::string(assetName));
    level.sizeX = SettingsAssets::Read(*asset, "sizeX", 10);
    level.sizeY = SettingsAssets::Read(*asset, "sizeY", 10);
    // Even rows are one cell shorter, so a width of 2 is the least that leaves them a cell.
    if (level.sizeX < 2 || level.sizeY < 1) {
        Engine::Log::Error("Bubble layout " + std::string(assetName) + " has a bad size");
        return std::nullopt;
    }
    if (const auto* blocks = SettingsAssets::Field(*asset, "Blocks");
        blocks && blocks->is_array()) {
        for (const auto& item : *blocks) {
            // An item that is not a string becomes an empty cell; skipping it would shift every
            // later cell by one.
            level.Blocks.push_back(item.is_string() ? item.get<std::string>() : std::string());
        }
    }
    return level;
}

const LevelSettingsSO* BubbleSettingsSO::GetRandomLevel(int levelIndex) const {
    const auto& list = (levelIndex % 2 == 0) ? _levelsAvailable : _transitionLevelsAvailable;
    if (list.empty()) return nullptr;
    int pick = Engine::SharedRandom::RangeInt(0, static_cast<int>(list.size()));
    // The pointer refers to an element of this object's list, so the settings must outlive its
    // use.
    return &list[static_cast<std::size_t>(pick)];
}

namespace {

bool ReadLayouts(const nlohmann::json& asset, std::string_view field,
                 std::vector<LevelSettingsSO>& into) {
    const auto* names = SettingsAssets::Field(asset, field);
    if (!names || !names->is_array() || names->empty()) {
        Engine::Log::Error("Bubble settings: " + std::string(field) + " is empty");
        return false;
    }
    for (const auto& name : *names) {
        if (!name.is_string()) return false;
        auto level = LevelSettingsSO::Load(name.get<std::string>());
        if (!level) return false;
        into.push_back(std::move(*level));
    }
    return true;
}

}  // namespace

std::optional<BubbleSettingsSO> BubbleSettingsSO::Load(std::string_view assetName) {
    auto asset = SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    BubbleSettingsSO settings;
    settings._bubbleLaunchedSpeed = SettingsAssets::Read(*asset, "_bubbleLaunchedSpeed", 15.0f);
    // The first bad layout stops the reading. The partly filled lists are discarded with the local
    // settings object.
    if (!ReadLayouts(*asset, "_levelsAvailable", settings._levelsAvailable) ||
        !ReadLayouts(*asset, "_transitionLevelsAvailable", settings._transitionLevelsAvailable)) {
        return std::nullopt;
    }
    if (const auto* bubbles = SettingsAssets::Field(*asset, "_availableBubbles");
        bubbles && bubbles->is_array()) {
        for (const auto& b : *bubbles) {
            // No board cell is tied to a position in this list, so items that are not strings can
            // be skipped.
            if (b.is_string()) settings._availableBubbles.push_back(b.get<std::string>());
        }
    }
    if (settings._availableBubbles.empty()) {
        Engine::Log::Error("Bubble settings: _availableBubbles is empty");
        return std::nullopt;
    }
    return settings;
}

}  // namespace Velmora::Bubble
