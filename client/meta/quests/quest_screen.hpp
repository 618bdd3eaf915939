#pragma once

#include <vector>

#include "client/backend/records/quest.hpp"
#include "client/ui/screen_base.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class QuestContainerUI;
namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

// The quests screen: a daily and a weekly tab of up to four rows, the countdown to the tab's
// next reset, and collect-all, which redeems the completed quests of both tabs.
class QuestScreen : public ScreenBase {
  public:
    static constexpr std::size_t kRows = 4;
    static constexpr const char* NoReplyError =
        "The quest could not be collected. Check your connection and try again.";
    enum TabSprite { ActiveTab = 0, InactiveTab = 1 };

    std::vector<QuestContainerUI*> _questContainers;
    Engine::Button* _dailyTab = nullptr;
    Engine::Button* _weeklyTab = nullptr;
    Engine::Button* _collectAllButton = nullptr;
    Engine::Text* _collectAllText = nullptr;
    Engine::Text* _timerText = nullptr;
    // Tab colours by TabSprite.
    Engine::Color _tabSprites[2] = {};

    void DisplayScreen() override;
    void SwitchToDailyTab();
    void SwitchToWeeklyTab();
    void OnActiveQuestsUpdated();
    void CollectQuest(QuestContainerUI& row);
    void CollectAllQuests();

    Quest::QuestType CurrentType() const { return _currentType; }
    int DailyTabState() const { return _dailyTabState; }
    int WeeklyTabState() const { return _weeklyTabState; }
    // Collect-all is due: some quest of either tab is completed and not redeemed.
    static bool AnyToCollect(const Array<Quest>& quests);

    void Awake() override;
    void LateUpdate() override;

  private:
    void TakeActiveQuests();
    void SetupCollectAll();
    void FillRows();
    void UpdateTimer();
    void SetTabStates(int daily, int weekly);
    Engine::Task<> RedeemOne(QuestContainerUI* row, ::Velmora::Ref<Quest> quest);
    Engine::Task<> RedeemAll();

    Array<Quest> _activeQuests;
    Quest::QuestType _currentType = Quest::QuestType::Daily;
    int _dailyTabState = ActiveTab;
    int _weeklyTabState = InactiveTab;
    bool _wired = false;
};

}  // namespace Velmora
