#pragma once

#include <string>
#include <vector>

#include "client/backend/records/game.hpp"
#include "client/backend/records/record_json.hpp"
#include "client/core/scenes/game_scene_so.hpp"

namespace Velmora {

// A game's scene and its description. Pictures, sounds and scene objects are named
// by their content names.
class GameSO : public GameSceneSO {
  public:
    GameSO() { sceneType = GameSceneType::Game; }

    int IDGame() const { return _IDGame; }
    const std::string& GameName() const { return _gameName; }
    float GameDuration() const { return _gameDuration; }
    bool IsPlayable() const { return _isPlayable; }
    const std::string& Logo() const { return _logo; }
    const std::string& SmallLogo() const { return _smallLogo; }
    const std::string& GameButton() const { return _gameButton; }
    const std::string& GameFlavorText() const { return _gameFlavorText; }
    ::Velmora::TimerType TimerType() const { return _timerType; }
    const std::string& GameTimerIcon() const { return _gameTimerIcon; }
    const std::string& MusicLoop() const { return _musicLoop; }
    const std::string& TutorialCompletedSettingKey() const { return _tutorialCompletedSettingKey; }
    const std::string& SimpleTutorial() const { return _simpleTutorial; }
    const std::string& GameModeStartEvent() const { return _gameModeStartEvent; }
    const std::string& GameModeEndEvent() const { return _gameModeEndEvent; }
    const std::string& GameQuitEvent() const { return _gameQuitEvent; }
    const std::string& FinalScoreVFX() const { return _finalScoreVFX; }
    const Ref<Game>& ServerData() const { return _serverData; }

    // Links the first game whose game_id is IDGame; without one the link stays.
    void SetServerGameData(const Array<Game>& games);

    // GameSceneSO's fields, then each of the fields below by its name.
    void ReadFrom(const nlohmann::json& asset);

    int _IDGame = -1;
    std::string _gameName;
    float _gameDuration = 180.0f;
    bool _isPlayable = true;
    std::string _logo;
    std::string _smallLogo;
    std::string _gameButton;
    // A key of the "Menu_General" table.
    std::string _gameFlavorText;
    ::Velmora::TimerType _timerType = ::Velmora::TimerType::Text;
    std::string _gameTimerIcon;
    std::string _musicLoop;
    std::string _tutorialCompletedSettingKey;
    std::string _simpleTutorial;
    std::string _gameModeStartEvent;
    std::string _gameModeEndEvent;
    std::string _gameQuitEvent;
    std::string _finalScoreVFX;
    Ref<Game> _serverData;
};

}  // namespace Velmora
