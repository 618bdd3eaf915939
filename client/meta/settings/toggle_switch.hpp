#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora {

namespace Engine {
class Image;
class Slider;
}  // namespace Engine

// An on/off switch drawn as a two-position slider. Its state lives in the preference store
// as a float 0 or 1 under its key; a flip stores it, fires the bound action and slides the
// knob on real time, so it also works while the game is paused.
class ToggleSwitch : public Engine::Component, public Engine::PointerClickHandler {
  public:
    float sliderValue = 0.0f;
    bool CurrentValue = false;
    float animationDuration = 0.5f;
    Engine::Curve slideEase = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    std::function<void()> onToggleOn;
    std::function<void()> onToggleOff;
    std::function<void()> transitionEffect;

    void SetSetting(std::string key) { _settingKey = std::move(key); }
    void SetBackground(Engine::Image* background, Engine::Color off, Engine::Color on);

    void Toggle();
    void SetStateAndStartAnimation(bool state);
    // Runs the slider set-up again when the slider is still missing.
    void SetupToggleComponents();
    void SetupSliderComponent();

    bool PreviousValue() const { return _previousValue; }
    Engine::Slider* SliderControl() const { return _slider; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(Engine::PointerEventData& data) override;

  private:
    void Tint(bool animated);

    bool _previousValue = false;
    Engine::Slider* _slider = nullptr;
    Engine::Image* _sliderBackground = nullptr;
    std::string _settingKey;
    // Given by SetBackground from the theme.
    Engine::Color _offColor = Engine::Color::Black();
    Engine::Color _onColor = Engine::Color::White();
    Engine::TweenHandle slide_;
    Engine::TweenHandle tint_;
};

}  // namespace Velmora
