#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Bubble {

// One level layout: sizeX x sizeY template names, row-major with a stride of sizeX
// (the last element of each even row is never used). An empty name is an empty cell.
struct LevelSettingsSO {
    std::string name;
    int sizeX = 10;
    int sizeY = 10;
    std::vector<std::string> Blocks;

    bool IsEmpty() const { return Blocks.empty() || Blocks.front().empty(); }
    // The template of a cell, empty when none (or outside the list).
    std::string_view TemplateAt(int x, int y) const;

    // Reads <content>/settings/<assetName>.json; absent (logged) when unreadable.
    static std::optional<LevelSettingsSO> Load(std::string_view assetName);
};

// Layout lists and shot speed of the bubble shooter, with the scene's list of
// templates that random cells choose from.
struct BubbleSettingsSO {
    std::vector<LevelSettingsSO> _levelsAvailable;
    std::vector<LevelSettingsSO> _transitionLevelsAvailable;
    float _bubbleLaunchedSpeed = 15.0f;
    std::vector<std::string> _availableBubbles;

    float BubbleLaunchedSpeed() const { return _bubbleLaunchedSpeed; }
    // Even index: a regular layout; odd: a transition layout; chosen with one draw of
    // the shared generator. nullptr when the list is empty (nothing is drawn then).
    const LevelSettingsSO* GetRandomLevel(int levelIndex) const;

    // "bubble/BubbleSettings" unless told otherwise. Absent (logged) when the asset or
    // any layout it names is unreadable, or a list is empty.
    static std::optional<BubbleSettingsSO> Load(std::string_view assetName = kDefaultAsset);
    static constexpr std::string_view kDefaultAsset = "bubble/BubbleSettings";
};

}  // namespace Velmora::Bubble
