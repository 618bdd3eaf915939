#pragma once

namespace Velmora::Engine {
class Scene;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Velmora::Engine

namespace Velmora {

class GameSceneSO;
class ConnectivityIssuePopup;
class FinalScoreScreen;
class GameplayUI;
class NoMoreMovePopup;
class GameManager;
class GiveUpPopup;
class PauseManager;
class QuestChecker;
class ScoringManager;
class StartTimerUI;
class TimerManager;

// The objects of the gameplay managers scene, wired to one another.
struct GameplayManagers {
    Engine::GameObject* root = nullptr;
    GameManager* gameManager = nullptr;
    TimerManager* timerManager = nullptr;
    StartTimerUI* startTimerUI = nullptr;
    ScoringManager* scoringManager = nullptr;
    QuestChecker* questChecker = nullptr;
    PauseManager* pauseManager = nullptr;
    GiveUpPopup* giveUpPopup = nullptr;
    Engine::Button* giveUpButton = nullptr;
    Engine::Button* leaveButton = nullptr;
    Engine::Button* resumeButton = nullptr;
    Engine::Text* countdownText = nullptr;
    Engine::Image* countdownBackdrop = nullptr;
    Engine::Image* endTimerFeedback = nullptr;
    GameplayUI* gameplayUI = nullptr;
    FinalScoreScreen* finalScoreScreen = nullptr;
    Engine::Button* leaderboardButton = nullptr;
    Engine::Button* menuButton = nullptr;
    Engine::Button* skipTutorialButton = nullptr;
    Engine::Text* clockText = nullptr;
    Engine::Image* clockBar = nullptr;
    Engine::Text* scoreText = nullptr;
    ConnectivityIssuePopup* connectivityIssuePopup = nullptr;
    Engine::Button* retryButton = nullptr;
    Engine::Button* connectivityCloseButton = nullptr;
    NoMoreMovePopup* noMoreMovePopup = nullptr;
};

// Builds the gameplay managers in the scene being built (call it from the scene's
// builder), and registers the prefabs every game scene uses (RegisterGameplayPrefabs). Components
// are added in the order their handlers must run on the bus: the score keeper and the quest tracker
// before the game manager, so the breakdown and the quests are final when the match ends.
// `menuToLoad` is where the final screen and the connectivity popup lead back to
// (the catalogue's main menu when null).
GameplayManagers BuildGameplayManagers(GameSceneSO* menuToLoad = nullptr);

// The same in the shape of a scene builder, for registering the gameplay managers scene.
void BuildGameplayManagersScene(Engine::Scene& scene);

}  // namespace Velmora
