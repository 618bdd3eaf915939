#pragma once

#include <array>
#include <functional>

#include "client/backend/records/quest.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One quest row: title, progress bar and text, the rewards, and the collect button or the
// collected panel.
class QuestContainerUI : public Engine::Component {
  public:
    enum StateSprite { CompletedSprite = 0, CollectedSprite = 1, InProgressSprite = 2 };
    // What the status panel reads for a collected and for an unfinished quest.
    static constexpr const char* kCollectedText = "Collected";
    static constexpr const char* kInProgressText = "In progress";

    Engine::Image* _background = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Image* _progressBar = nullptr;
    Engine::Text* _progressText = nullptr;
    Engine::GameObject* _rewardContainer = nullptr;
    Engine::GameObject* _statusPanel = nullptr;
    Engine::Button* _collectButton = nullptr;
    // Background colours by StateSprite.
    std::array<Engine::Color, 3> _questStateSprites{};

    static QuestContainerUI& Create(Engine::GameObject& parent, int index);

    using CollectCallback = std::function<void(QuestContainerUI&)>;
    void UpdateQuest(::Velmora::Ref<Quest> quest, CollectCallback onCollect);

    const ::Velmora::Ref<Quest>& ShownQuest() const { return quest_; }
    int ShownState() const { return shownState_; }

    // The reward texts the row shows, premium first.
    static std::string HardRewardText(float amount);
    static std::string SoftRewardText(float amount);
    // The bar's fill: progress over its maximum, clamped; a maximum <= 0 is a full bar.
    static float ProgressFill(float current, float max);

  private:
    void RebuildRewards(const Quest& quest);

    ::Velmora::Ref<Quest> quest_;
    CollectCallback onCollect_;
    int shownState_ = InProgressSprite;
    bool buttonWired_ = false;
};

}  // namespace Velmora
