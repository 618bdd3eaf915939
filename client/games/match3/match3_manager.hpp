#pragma once

#include <array>
#include <memory>

#include "client/core/events/event_payload_types.hpp"
#include "client/games/match3/model/match3_board.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Match3 {

class CameraManager;
class Match3BoardView;

// The match-3 game controller of the scene. It builds the board from the shared random
// generator on OnStartGame, runs the board's per-frame resolution, sends points through
// the scoring table, reports destroyed items to the quests, and locks the board for good
// on OnEndGame.
class Match3Manager : public Engine::Component, public BoardSignals {
  public:
    static Match3Manager* Instance() { return instance_.Get(); }

    // Scene wiring, before the object wakes.
    void SetContent(std::unique_ptr<Match3Content> content);
    void SetScoringSettings(Match3ScoringSettingsSO settings);
    void SetCameraManager(CameraManager* camera) { _cameraManager = camera; }
    // The board's presentation; may be null (it only draws).
    void SetView(Match3BoardView* view);

    void Initialize(GameSO* gameData);
    void InitializeTutorial(const BoardSettingsSO* tutorialBoard);
    void ResetGame();
    void LockBoardDefinitely();
    void ProcessSwap(Cell startSwipe, Cell endSwipe);
    void ProcessActivation(Cell cellToActivate);

    bool HasBoard() const { return board_ != nullptr; }
    Match3Board& Board() { return *board_; }
    const Match3Board& Board() const { return *board_; }
    const Match3Content* Content() const { return content_.get(); }
    const Match3ScoringSettingsSO& Match3ScoringSettings() const { return _match3ScoringSettings; }
    CameraManager* Camera() const { return _cameraManager; }
    bool BoardInitialized() const { return board_ && board_->BoardInitialized(); }
    bool HasGameEnded() const { return gameEnded_; }
    int BoardIndex() const { return boardIndex_; }
    Cell WorldToCell(Engine::Vector3 worldPosition) const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // One cue per board sound, in the order of BoardSignals::Sound; a null one is silent.
    using SoundCues = std::array<AudioCueSO*, 6>;
    void SetSounds(const SoundCues& cues) { sounds_ = cues; }

    // Bus handlers.
    void OnStartGame(GameSO* gameData) { Initialize(gameData); }
    void OnEndGame() { LockBoardDefinitely(); }

  private:
    // BoardSignals: the board's feedback to the bus and the presentation.
    void ToggleInputs(bool on) override;
    void SendScore(const ScoringInfo& info, int points, Engine::Vector2 position) override;
    void PlaySound(Sound sound) override;
    void GemCreated(const Gem& gem) override;
    void GemDestroyed(const Gem& gem) override;
    void GemDisappearing(const Gem& gem, const Engine::Vector2* flyTo) override;
    void GemLanded(const Gem& gem) override;
    void GemTargetedByColor(const Gem& gem) override;
    void BonusActivated(const Gem& gem) override;
    void LineSweepStarted(Cell cell, Cell direction) override;
    void LineHit(const Gem& gem) override;

    void RebuildBoard();

    static Engine::SceneSingleton<Match3Manager> instance_;
    std::unique_ptr<Match3Content> content_;
    Match3ScoringSettingsSO _match3ScoringSettings;
    std::unique_ptr<Match3Board> board_;
    CameraManager* _cameraManager = nullptr;
    BoardSignals* presentation_ = nullptr;
    Match3BoardView* view_ = nullptr;
    const BoardSettingsSO* _forceBoard = nullptr;
    GameSO* _gameData = nullptr;
    SoundCues sounds_{};
    int boardIndex_ = -1;
    bool gameEnded_ = false;
};

}  // namespace Velmora::Match3
