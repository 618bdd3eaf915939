#pragma once

#include <array>
#include <functional>
#include <vector>

#include "client/backend/records/quest.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

class CosmeticButtonUI;
namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One level of the levels popup: its number, its rewards, the experience bar and the reward
// button, which is locked, to collect or collected.
class LevelContainerUI : public Engine::Component {
  public:
    static constexpr const char* kPrefab = "LevelContainer";
    enum State { Locked = 0, ToCollect = 1, Collected = 2 };
    // Rows are this tall and this far apart in the popup's list (the level path spans both).
    static constexpr float kRowHeight = 170.0f;
    static constexpr float kRowSpacing = 16.0f;

    Engine::Text* _levelText = nullptr;
    Engine::Image* _background = nullptr;
    Engine::Image* _badge = nullptr;  // the level's disc on the path, lit once reached
    Engine::GameObject* _lock = nullptr;
    Engine::GameObject* _barBackground = nullptr;
    Engine::Image* _xpBar = nullptr;
    Engine::Button* _rewardButton = nullptr;
    Engine::GameObject* _rewardContainer = nullptr;
    // Background colours by State.
    std::array<Engine::Color, 3> _levelStateSprites{};

    // The pool's template of a row.
    static void RegisterPrefab();

    using SelectCallback = std::function<void(::Velmora::Ref<Level>, LevelContainerUI&)>;
    void Initialize(::Velmora::Ref<Level> level, SelectCallback onSelected);
    // Reads the account again: the bar, the state and whether the button answers.
    void UpdateState();

    State ShownState() const { return state_; }
    const ::Velmora::Ref<Level>& ShownLevel() const { return level_; }
    const std::vector<CosmeticButtonUI*>& CosmeticPreviews() const { return previews_; }

    static State StateOf(int accountLevel, int levelId, const std::vector<int>& collected);
    static std::string HardRewardText(float amount);

  private:
    void BuildRewards(const Level& level);
    float BarFill() const;

    ::Velmora::Ref<Level> level_;
    SelectCallback onSelected_;
    State state_ = Locked;
    std::vector<CosmeticButtonUI*> previews_;
    bool wired_ = false;
};

}  // namespace Velmora
