#pragma once

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSceneSO;
namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// Keeps the menu in step with the backend: refreshes the player's matches, the active
// quests and the games with their templates each time the menu is ready and after
// sign-in, log-out and every redemption; updates the reward and quest badges; starts
// the reward tutorial for a new player with a reward waiting; then hides the loading
// bar and the waiting screen.
class NotificationChecker : public Engine::Component {
  public:
    struct Parts {
        Engine::GameObject* rewardNotificationContainer = nullptr;
        Engine::Text* rewardNotificationValue = nullptr;
        Engine::GameObject* questNotificationContainer = nullptr;
        Engine::Text* questNotificationValue = nullptr;
        Engine::GameObject* appTutorial = nullptr;
        Engine::GameObject* rewardTutorial = nullptr;
    };
    void SetParts(const Parts& parts) { parts_ = parts; }
    void SetTutorials(Engine::GameObject* appTutorial, Engine::GameObject* rewardTutorial) {
        parts_.appTutorial = appTutorial;
        parts_.rewardTutorial = rewardTutorial;
    }

    void CheckCommonNotifications();
    void CheckCommonNotificationsEntry(GameSceneSO* sceneSO);
    void CheckMatchNotification();
    void CheckQuestNotification();

    bool MatchCheckReady() const { return _matchCheckReady; }
    bool QuestCheckReady() const { return _questCheckReady; }
    bool UpdatedTemplatesReady() const { return _updatedTemplatesReady; }

    void Awake() override;

  private:
    Engine::Task<> FullRefresh();
    Engine::Task<> CheckRedeemableMatches();
    Engine::Task<> CheckRedeemableQuests();
    Engine::Task<> CheckUpdatedTemplates();
    Engine::Task<> WaitForUpdatedInfos();
    void CheckRewardTutorial();
    static void ShowBadge(Engine::GameObject* container, Engine::Text* value, int count);

    Parts parts_;
    bool _matchCheckReady = false;
    bool _questCheckReady = false;
    bool _updatedTemplatesReady = false;
};

}  // namespace Velmora
