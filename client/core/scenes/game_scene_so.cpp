/*
 * Fills a scene description from its JSON asset, passing each field's current value along with the
 * read.
 */
#include "client/core/scenes/game_scene_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

using Engine::SettingsAssets;

void GameSceneSO::ReadFrom(const nlohmann::json& asset) {
    _guid = SettingsAssets::Guid(asset);
    description = SettingsAssets::Read(asset, "description", description);
    int type = SettingsAssets::Read(asset, "sceneType", static_cast<int>(sceneType));
    // Only 0 to 4 name a kind; a 5 or -1 leaves sceneType as it was.
    if (type >= 0 && type <= static_cast<int>(GameSceneType::GameplayManagers)) {
        sceneType = static_cast<GameSceneType>(type);
    }
    sceneReference = SettingsAssets::Read(asset, "sceneReference", sceneReference);
}

}  // namespace Velmora
