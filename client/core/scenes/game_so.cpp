/*
 * Fills a game's description from its JSON asset and links it to the backend's record of the same
 * game. The link is found by _IDGame, so ReadFrom has to come before SetServerGameData.
 */
#include "client/core/scenes/game_so.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora {

using Engine::SettingsAssets;

void GameSO::SetServerGameData(const Array<Game>& games) {
    // An absent list returns early, so a link made from an earlier list is kept.
    if (!games) return;
    for (const Ref<Game>& game : *games) {
        // Null entries are skipped, and with duplicate ids the first record wins.
        if (game && game->game_id == _IDGame) {
            _serverData = game;
            return;
        }
    }
}

void GameSO::ReadFrom(const nlohmann::json& asset) {
    GameSceneSO::ReadFrom(asset);
    // Set after the base has read the asset, so a "sceneType" in the file cannot turn a game into
    // another kind.
    sceneType = GameSceneType::Game;
    _IDGame = SettingsAssets::Read(asset, "IDGame", _IDGame);
    _gameName = SettingsAssets::Read(asset, "gameName", _gameName);
    _gameDuration = SettingsAssets::Read(asset, "gameDuration", _gameDuration);
    _isPlayable = SettingsAssets::Read(asset, "isPlayable", _isPlayable);
    _logo = SettingsAssets::Read(asset, "logo", _logo);
    _smallLogo = SettingsAssets::Read(asset, "smallLogo", _smallLogo);
    _gameButton = SettingsAssets::Read(asset, "gameButton", _gameButton);
    _gameFlavorText = SettingsAssets::Read(asset, "gameFlavorText", _gameFlavorText);
    int timer = SettingsAssets::Read(asset, "timerType", static_cast<int>(_timerType));
    // Only 1 selects Bar; any other number, such as 2 or -1, becomes Text.
    _timerType = timer == 1 ? ::Velmora::TimerType::Bar : ::Velmora::TimerType::Text;
    _gameTimerIcon = SettingsAssets::Read(asset, "gameTimerIcon", _gameTimerIcon);
    _musicLoop = SettingsAssets::Read(asset, "musicLoop", _musicLoop);
    _tutorialCompletedSettingKey =
        SettingsAssets::Read(asset, "tutorialCompletedSettingKey", _tutorialCompletedSettingKey);
    _simpleTutorial = SettingsAssets::Read(asset, "simpleTutorial", _simpleTutorial);
    _gameModeStartEvent = SettingsAssets::Read(asset, "gameModeStartEvent", _gameModeStartEvent);
    _gameModeEndEvent = SettingsAssets::Read(asset, "gameModeEndEvent", _gameModeEndEvent);
    _gameQuitEvent = SettingsAssets::Read(asset, "gameQuitEvent", _gameQuitEvent);
    _finalScoreVFX = SettingsAssets::Read(asset, "finalScoreVFX", _finalScoreVFX);
}

}  // namespace Velmora
