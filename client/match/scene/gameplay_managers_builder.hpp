#pragma once

namespace Velmora::Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Velmora::Engine

namespace Velmora {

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
};

// Builds the gameplay managers in the scene being built (call it from the scene's
// builder). Components are added in the order their handlers must run on the bus:
// the score keeper and the quest tracker before the game manager, so the breakdown
// and the quests are final when the match ends.
GameplayManagers BuildGameplayManagers();

}  // namespace Velmora
