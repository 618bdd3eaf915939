#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/core/events/event_payload_types.hpp"
#include "client/games/bubble/model/board_model.hpp"
#include "client/games/bubble/model/grid_geometry.hpp"
#include "client/games/bubble/model/level_settings_so.hpp"
#include "client/games/bubble/scoring/bubble_scoring_settings_so.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Bubble {

class Bubble;
class CameraManager;
class CannonContainer;
class ColorManager;
class ExplosiveBubble;
class SpawnContainer;

// The bubble game's controller: the board, the level flow and the resolution of every
// landing (matches, pops, specials, hanging bubbles, board clears).
class BubbleManager : public Engine::Component {
  public:
    static BubbleManager* Instance() { return instance_.Get(); }

    struct SceneRefs {
        CameraManager* camera = nullptr;
        CannonContainer* cannon = nullptr;
        SpawnContainer* spawn = nullptr;
        ColorManager* colors = nullptr;
        Engine::Vector2 spawnPoint{};
        Engine::Vector3 boardScorePivot{};
    };
    void Wire(SceneRefs refs) { refs_ = refs; }
    void SetSettings(BubbleSettingsSO settings) { _bubbleSettings = std::move(settings); }
    void SetScoring(BubbleScoringSettingsSO scoring) {
        _bubbleScoringSettings = std::move(scoring);
    }
    // The board's sounds, played by the pieces through the manager; a null one is silent.
    struct Sounds {
        AudioCueSO* throwSFX = nullptr;
        AudioCueSO* impactSFX = nullptr;
        AudioCueSO* popSFX = nullptr;
        AudioCueSO* activateSFX = nullptr;
        AudioCueSO* panelClearSFX = nullptr;
    };
    void SetSounds(const Sounds& sounds) { sounds_ = sounds; }
    const Sounds& GetSounds() const { return sounds_; }
    const BubbleSettingsSO& Settings() const { return _bubbleSettings; }
    const BubbleScoringSettingsSO& BubbleScoring() const { return _bubbleScoringSettings; }
    CannonContainer* Cannon() const { return refs_.cannon; }
    SpawnContainer* Spawn() const { return refs_.spawn; }
    CameraManager* Camera() const { return refs_.camera; }
    ColorManager* Colors() const { return refs_.colors; }
    Engine::Vector2 SpawnPoint() const { return refs_.spawnPoint; }

    // The board: rows of cells, each row as wide as GetMaxRowWidth.
    std::vector<std::vector<Bubble*>> AllBubbles;
    bool IsReady = false;
    std::vector<Bubble*> bubblesToDestroy;
    std::vector<ExplosiveBubble*> explosiveBubbles;
    std::vector<Bubble*> matchList;

    const LevelSettingsSO* CurrentLevel() const { return _currentLevel; }
    int LevelIndex() const { return _levelIndex; }
    int LevelsCleared() const { return levelsCleared_; }
    // The board-clear caption while the next layout is on its way, else empty.
    const std::string& ClearCaption() const { return caption_; }
    GridGeometry Geometry() const;
    int GetMaxRowWidth(int y) const { return Geometry().GetMaxRowWidth(y); }
    // The board as cells, for planning and checks.
    BoardModel Snapshot() const;
    int OccupiedCount() const;

    void Initialize(GameSO* gameData);
    // A tutorial's board: its layouts in order (a cleared board loads the next one, and past
    // the last nothing more), the next-bubble holder handing out `ids` first. The layouts
    // must outlive the tutorial; the reset forgets them.
    void InitializeTutorial(std::vector<const LevelSettingsSO*> levels, std::vector<int> ids);
    // Loads the next tutorial layout now.
    void ForceNextTutorialLevel();
    bool HasTutorialLevels() const { return !tutorialLevels_.empty(); }
    void SetLevel(bool isStarting);
    void GenerateLevel();
    void FillNeighbours();
    // Points the camera at the board's lowest bubble (after a layout, a landing and
    // each resolution).
    void FollowBoard();
    // Stores the bubble in its cell; an occupied cell is never overwritten (the bubble
    // takes the nearest free cell instead).
    void AddBubble(Bubble& bubble);
    void RemoveBubble(Bubble& bubble);
    void LockBoard();
    void ResetGame();

    void OnBubbleLaunchedStoppedHandler(std::tuple<Bubble*, Bubble*> bubbleTuple);
    int CheckMatch(Bubble& bubble);
    void AfterDeletionProcessSignal();

    // Starts a sequence owned by the controller (RelaunchedGame stops them all).
    void RunSequence(Engine::Task<> task);
    // Changes when a cleared board stops the running sequences: a sequence that sees a
    // new value after a wait ends there, so it never reaches the next layout's bubbles.
    int SequenceEpoch() const { return sequenceEpoch_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Task<> PostLaunch(Bubble* launchedBubble);
    void FindMatches(Bubble& bubble, int color);
    void ClearMatchMarks();
    Engine::Task<> DestroyMarkedBubbles(Bubble* launchedBubble);
    Engine::Task<> DestroyExplosiveBubbles(std::vector<ExplosiveBubble*> specials);
    Engine::Task<> DestroySimpleBubbles(bool anyExplosive);
    Engine::Task<> AfterDeletionProcess(int destroyCount);
    Engine::Task<> CheckSeparatedBubbles();
    std::vector<Bubble*> GetBubblesToFall();
    Engine::Task<> WaitForFallingBubbles();
    Engine::Task<> RelaunchedGame();
    void DestroyAllBubbles();

    inline static Engine::SceneSingleton<BubbleManager> instance_;
    SceneRefs refs_;
    BubbleSettingsSO _bubbleSettings;
    BubbleScoringSettingsSO _bubbleScoringSettings;
    GameSO* _gameData = nullptr;
    const LevelSettingsSO* _currentLevel = nullptr;
    std::vector<const LevelSettingsSO*> tutorialLevels_;
    std::optional<std::vector<int>> tutorialIds_;
    int _levelIndex = -1;
    int levelsCleared_ = 0;
    int sequenceEpoch_ = 0;
    bool ended_ = false;
    // An empty board is on its way to the next layout.
    bool clearing_ = false;
    std::vector<std::string> _panelClearAvailableFlavor{"Great!", "Superb!", "Stellar!"};
    Sounds sounds_;
    std::string caption_;
};

}  // namespace Velmora::Bubble
