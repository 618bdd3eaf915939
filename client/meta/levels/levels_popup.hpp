#pragma once

#include <vector>

#include "client/backend/records/quest.hpp"
#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class Account;
class LevelContainerUI;
namespace Engine {
class Button;
class ScrollView;
class Text;
}  // namespace Engine

// Every level with its rewards, the last at the top, scrolled to the player's level. A
// registered player collects a level's reward from its row, or all of them at once; a
// guest's buttons are inert and no level request leaves the device.
class LevelsPopup : public Popup {
  public:
    static constexpr const char* NoReplyError =
        "The reward could not be collected. Check your connection and try again.";

    Engine::GameObject* _levelContainer = nullptr;
    Engine::ScrollView* _scrollView = nullptr;
    Engine::Button* _collectAllButton = nullptr;
    Engine::Text* _collectAllText = nullptr;

    void Show() override;
    void Hide() override;
    void OnLevelSelected(::Velmora::Ref<Level> level, LevelContainerUI& row);
    void OnCollectAllLevels();

    const std::vector<LevelContainerUI*>& Rows() const { return _levelContainers; }
    // Collect-all is due for a registered player with fewer collected levels than the level.
    static bool CanCollectAll(const Account* account);
    // The list's normalised position (1 top, 0 bottom) that brings row's centre to the middle
    // of the view, or as near as the list's ends allow.
    static float CentredScrollPosition(int row, float topPadding, float contentHeight,
                                       float viewportHeight);

  private:
    void BuildRows();
    void RefreshRows();
    void SetupCollectAll();
    void SetCollectAll(bool enabled);
    Engine::Task<> ScrollToCurrentLevel();
    Engine::Task<> RedeemOne(::Velmora::Ref<Level> level, LevelContainerUI* row);
    Engine::Task<> RedeemAll();
    // Applies a granted reward: the cosmetics, the balances, the refreshed account.
    Engine::Task<> ApplyReward(const LevelRedeemResponse& reply, Engine::GameObject& origin);

    std::vector<LevelContainerUI*> _levelContainers;
    bool _rowsBuilt = false;
    bool _collectAllWired = false;
};

}  // namespace Velmora
