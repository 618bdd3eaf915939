/*
 * Runs an on/off switch whose state is kept as a float preference, 1 for on and 0 for off.
 * Enabling it loads the state and places the knob and colour at once, without callbacks. A click
 * goes through Toggle to SetStateAndStartAnimation, which calls the matching callback, saves the
 * state and then animates knob and colour. The Slider on the same object only displays the
 * position; CurrentValue holds the state.
 */
#include "client/meta/settings/toggle_switch.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

void ToggleSwitch::SetBackground(Engine::Image* background, Engine::Color off, Engine::Color on) {
    _sliderBackground = background;
    _offColor = off;
    _onColor = on;
}

void ToggleSwitch::Awake() {
    SetupSliderComponent();
}

void ToggleSwitch::SetupToggleComponents() {
    if (!_slider) SetupSliderComponent();
}

void ToggleSwitch::SetupSliderComponent() {
    _slider = GetGameObject().GetComponent<Engine::Slider>();
    // Without a slider the switch still changes state, saves and tints; it just has no knob to
    // move.
    if (!_slider) {
        Engine::Log::Warning("No slider found! (" + GetGameObject().Name() + ")");
        return;
    }
    // The player never drags it; disabled keeps its normal colours.
    _slider->SetInteractable(false);
    _slider->SetTints(Engine::Color::White(),
                      Engine::UiFactory::Theme().Named("toggle.pressedTint"),
                      Engine::Color::White());
    _slider->SetTransitionEnabled(false);
}

void ToggleSwitch::OnEnable() {
    const Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    // With nothing stored the default is cut to a whole number, so 0.7 becomes 0 and only a full 1
    // starts as on.
    float value = prefs.HasKey(_settingKey) ? prefs.GetFloat(_settingKey, sliderValue)
                                            : std::trunc(sliderValue);
    sliderValue = value;
    if (_slider) _slider->SetValueWithoutNotify(value);
    // Exactly 1 is on; a stored 0.5 would count as off although the slider shows it halfway.
    CurrentValue = value == 1.0f;
    Tint(false);
}

void ToggleSwitch::OnDisable() {
    // Stopping both tweens here is fine halfway through, since the next OnEnable sets knob and
    // colour from the saved state.
    slide_.Kill();
    tint_.Kill();
}

void ToggleSwitch::OnPointerClick(Engine::PointerEventData&) {
    Toggle();
}

void ToggleSwitch::Toggle() {
    SetStateAndStartAnimation(!CurrentValue);
}

void ToggleSwitch::SetStateAndStartAnimation(bool state) {
    _previousValue = CurrentValue;
    CurrentValue = state;
    // Setting the state it already has calls no callback and writes nothing, but still runs the
    // animation to its end position. On a change the callback runs before the preference is
    // written.
    if (_previousValue != CurrentValue) {
        if (CurrentValue && onToggleOn) onToggleOn();
        if (!CurrentValue && onToggleOff) onToggleOff();
        Engine::PreferenceStore::Main().SetFloat(_settingKey, CurrentValue ? 1.0f : 0.0f);
    }
    // The running slide is dropped and the new one starts from the slider's present value: clicked
    // again at 0.4 on the way to 1, the knob turns back from 0.4 to 0.
    slide_.Kill();
    float target = CurrentValue ? 1.0f : 0.0f;
    if (_slider) {
        Engine::Slider* slider = _slider;
        slide_ = Engine::Tweens::To([slider] { return slider->Value(); },
                                    [this, slider](float value) {
                                        slider->SetValueWithoutNotify(value);
                                        sliderValue = value;
                                    },
                                    target, animationDuration)
                     .SetEase(slideEase)
                     .SetUnscaled()
                     .SetTarget(this);
        // Called on every step of the slide, and only when one was set.
        if (transitionEffect) slide_.OnUpdate(transitionEffect);
    } else {
        sliderValue = target;
    }
    Tint(true);
}

void ToggleSwitch::Tint(bool animated) {
    if (!_sliderBackground) return;
    Engine::Color color = CurrentValue ? _onColor : _offColor;
    // Stopped in both cases, or an older tween would go on overwriting the colour set here.
    tint_.Kill();
    if (!animated) {
        _sliderBackground->SetColor(color);
        return;
    }
    Engine::Image* background = _sliderBackground;
    tint_ = Engine::Tweens::Color([background] { return background->GetColor(); },
                                  [background](Engine::Color c) { background->SetColor(c); }, color,
                                  animationDuration)
                .SetUnscaled()
                .SetTarget(this);
}

}  // namespace Velmora
