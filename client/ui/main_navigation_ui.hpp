#pragma once

#include <vector>

#include "client/core/types/navigation_state.hpp"
#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora {

namespace Engine {
class Image;
class ParticleEffect;
}  // namespace Engine

// One slot of the bottom bar, in NavigationState order.
struct NavigationUIInfo {
    Engine::Image* _navigationIcon = nullptr;  // its parent element is the holder that rises
    Engine::Sprite _normalSprite;
    Engine::Sprite _activeSprite;
    Engine::Sprite _navigationActiveSprite;  // the bar's picture with this slot selected
    Engine::ParticleEffect* _navigationSpark = nullptr;
};

// The bottom navigation bar following the current screen (OnSetNavigationState).
class MainNavigationUI : public Engine::Component {
  public:
    static constexpr float kImageFadeDuration = 0.3f;
    static constexpr float kBounceDuration = 0.7f;
    static constexpr float kBounceOvershoot = 4.0f;
    static constexpr float kActiveButtonHeight = 35.0f;

    void SetBar(Engine::Image* bar) { _navigationBar = bar; }
    void SetSlots(std::vector<NavigationUIInfo> slots) { _navigationInfos = std::move(slots); }
    NavigationState LastState() const { return _lastNavigationState; }

    void OnSetNavigationState(NavigationState state);

    void Awake() override;

  private:
    NavigationUIInfo* Slot(NavigationState state);

    Engine::Image* _navigationBar = nullptr;
    std::vector<NavigationUIInfo> _navigationInfos;
    NavigationState _lastNavigationState = NavigationState::None;
};

}  // namespace Velmora
