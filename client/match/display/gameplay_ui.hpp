#pragma once

#include <functional>
#include <string>

#include "client/backend/records/match.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Velmora::Engine

namespace Velmora {

class ConnectivityIssuePopup;
class FinalScoreScreen;
class ScoringManager;

// The in-match overlay: the running score, the clock as text or as a bar, the exit or
// skip-tutorial button, the final score screen, and the way on to the leaderboard or
// back to the menu.
class GameplayUI : public Engine::Component {
  public:
    // Opens the match's leaderboard after the match; `back` returns to the menu.
    using LeaderboardOpener =
        std::function<void(const JoinMatch& match, int totalScore, std::function<void()> back)>;
    // Answers whether the backend can be reached.
    using ReachabilityCheck = std::function<Engine::Task<bool>()>;

    // The first overlay to wake.
    static GameplayUI* Instance() { return instance_.Get(); }
    // The leaderboard installs itself; until then the way back runs at once.
    static void SetLeaderboardOpener(LeaderboardOpener opener);
    // Tests replace the backend probe; an empty function restores it.
    static void SetReachabilityCheck(ReachabilityCheck check);

    struct Wiring {
        Engine::GameObject* scoreTimerContainer = nullptr;
        Engine::Button* exitButton = nullptr;
        Engine::Button* skipTutorialButton = nullptr;
        Engine::GameObject* textTimerContainer = nullptr;
        Engine::Text* timer = nullptr;
        Engine::GameObject* barTimerContainer = nullptr;
        Engine::Image* barFill = nullptr;
        ScoringManager* scoringManager = nullptr;
        Engine::Text* score = nullptr;
        FinalScoreScreen* finalScoreScreen = nullptr;
        GameSceneSO* menuToLoad = nullptr;
        ConnectivityIssuePopup* internetIssuePopup = nullptr;
    };
    void SetWiring(const Wiring& wiring) { _ = wiring; }
    const Wiring& GetWiring() const { return _; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Bus handlers.
    void Initialize(GameSO* gameData);
    void InitializeTutorial(GameSO* gameData);
    void DisplayScore();
    void UpdateScore(int totalScore);
    void UpdateTextTimer(const std::string& formatedTimer, float currentTimer);
    void UpdateBarTimer(const std::string& formatedTimer, float currentTimer);

    // Button actions.
    void ShowLeaderboard();
    void ReturnToMainMenu();
    void SkipTutorial();

    int ShownScore() const { return static_cast<int>(shownScore_ + 0.5f); }

  private:
    void Setup(GameSO* gameData, bool listenToClock);
    void StopListeningToClock();
    Engine::Task<> ShowLeaderboardRoutine();

    static Engine::SceneSingleton<GameplayUI> instance_;

    Wiring _;
    GameSO* _gameData = nullptr;
    float _scoreUpdateDuration = 0.3f;
    float shownScore_ = 0.0f;
    Engine::TweenHandle scoreTween_;
    int clockListener_ = 0;  // 0 none, 1 text, 2 bar
};

}  // namespace Velmora
