#pragma once

#include <map>
#include <vector>

#include "client/core/types/navigation_state.hpp"
#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora {

namespace Engine {
class Button;
class Image;
class OpacityGroup;
class ParticleEffect;
class RectTransform;
}  // namespace Engine

// One button of the widening bar; its icon's parent is the holder that rises and grows.
class NavigationButtonUI : public Engine::Component {
  public:
    static constexpr float kImageFadeDuration = 0.3f;
    static constexpr float kBounceDuration = 0.7f;
    static constexpr float kBounceOvershoot = 4.0f;
    static constexpr float kActiveButtonHeight = 35.0f;
    static constexpr float kRestingHeight = 30.0f;

    struct Parts {
        Engine::Button* button = nullptr;
        Engine::RectTransform* rectTransform = nullptr;
        Engine::Image* navigationIcon = nullptr;
        Engine::Sprite normalSprite;
        Engine::Sprite activeSprite;
        Engine::ParticleEffect* navigationSpark = nullptr;
    };
    void SetParts(const Parts& parts) { parts_ = parts; }
    const Parts& GetParts() const { return parts_; }

    void SwitchIn();
    void SwitchOut();

  private:
    Parts parts_;
};

// A bar whose selected button widens to 250 while the others share the rest; a highlight
// slides under the selected button. Follows clicks and OnSetNavigationState.
class DynamicNavigationUI : public Engine::Component {
  public:
    static constexpr float kNormalButtonWidth = 200.0f;
    static constexpr float kSelectedButtonWidth = 250.0f;
    static constexpr float kAnimationSpeed = 5.0f;

    void SetParts(Engine::RectTransform* bar, std::vector<NavigationButtonUI*> buttons,
                  Engine::RectTransform* highlight, Engine::OpacityGroup* highlightGroup) {
        _navigationRT = bar;
        _navButtons = std::move(buttons);
        _highlight = highlight;
        _highlightCG = highlightGroup;
    }
    int SelectedIndex() const { return selectedIndex; }
    float TargetWidth(int index) const;
    float CurrentWidth(int index) const;

    // Ignored when k is already selected; -1 selects nothing.
    void Select(int k);
    void OnSetNavigationState(NavigationState state) { Select(static_cast<int>(state)); }

    void Start() override;
    void Awake() override;
    void Update() override;

  private:
    void ComputeTargets();

    Engine::RectTransform* _navigationRT = nullptr;
    std::vector<NavigationButtonUI*> _navButtons;
    Engine::RectTransform* _highlight = nullptr;
    Engine::OpacityGroup* _highlightCG = nullptr;
    int selectedIndex = -1;
    std::map<NavigationButtonUI*, Engine::RectTransform*> buttonRects;
    std::map<NavigationButtonUI*, float> targetWidths;
    float lastBarWidth_ = -1.0f;
};

}  // namespace Velmora
