#pragma once

#include <functional>
#include <string>

#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {
class Button;
}

namespace Velmora {

class ScoringManager;
class TimerManager;
class QuestChecker;

// Runs one match in a game scene: starts the tutorial or the match when the scene
// is ready (seeding the shared generator with the match seed just before the game
// builds its playfield), ends the match once, and hands the result to the session
// to be saved. It talks to the game only through the bus.
class GameManager : public Engine::Component {
  public:
    // Finds a game's music cue by its content name (the audio subsystem installs it);
    // without one no music is requested.
    using MusicCueResolver = std::function<AudioCueSO*(const std::string& name)>;
    static void SetMusicCueResolver(MusicCueResolver resolver);

    void SetReferences(ScoringManager* scoring, TimerManager* timer, QuestChecker* quests,
                       Engine::Button* giveUpButton);

    bool HasGameEnded() const { return _hasGameEnded; }
    bool GameStarted() const { return _gameStarted; }
    GameSO* CurrentGameData() const { return _currentGameData; }
    // The match seed with match data; otherwise a draw in [0, 1000).
    int GetMatchSeed() const;
    // Saves sent for this scene's match (the first end, and each retry).
    int SaveRequests() const { return saveRequests_; }

    void Awake() override;

    // Bus handlers.
    void OnGameSceneReady(GameSceneSO* scene);
    void OnTimerEnd();
    void OnEndGame();
    void RetrySavingMatch();
    void OnEndTutorial();

    void ToggleGame(bool state);
    void ToggleTimeScale(bool state);
    void ToggleInputs(bool state);
    // Gives up: ends the match, then reports the quit.
    void LeaveGame();

  private:
    void StartSceneSteps();
    Engine::Task<> EndGameRoutine();
    Engine::Task<> EndTutorialRoutine();
    void SendSave();
    void SetGiveUpInteractable(bool interactable);

    ScoringManager* _scoringManager = nullptr;
    TimerManager* _timerManager = nullptr;
    QuestChecker* _questChecker = nullptr;
    Engine::Button* _giveUpButton = nullptr;
    GameSceneSO* _currentScene = nullptr;
    GameSO* _currentGameData = nullptr;
    bool _hasGameEnded = false;
    bool _gameStarted = false;
    int saveRequests_ = 0;
};

}  // namespace Velmora
