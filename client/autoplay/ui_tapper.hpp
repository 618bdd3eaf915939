#pragma once

#include <cstdint>
#include <string_view>

#include "engine/input/input_injector.hpp"

namespace Velmora::Engine {
class Button;
class GameObject;
}  // namespace Velmora::Engine

namespace Velmora {

// The auto-play harness's finger: taps the middle of a widget through the input queue once
// nothing covers it, waits for what it taps to settle on screen first (a player reads
// before tapping), and drags a list to bring a widget into view.
class UiTapper {
  public:
    // Seconds of unscaled time a widget must have been on screen before it is tapped.
    static constexpr double kSettleSeconds = 1.0;

    // Taps the widget when it has settled, is interactable and is the top-most thing at its
    // middle; true when the tap was queued.
    bool TapWhenSettled(Engine::GameObject& widget);
    bool TapWhenSettled(Engine::Button& button);
    // Two taps in a row, the second queued right behind the first, as an impatient finger.
    bool DoubleTapWhenSettled(Engine::Button& button);
    // Taps at once when nothing covers the widget.
    bool Tap(Engine::GameObject& widget);
    // Whether the widget has been on screen for kSettleSeconds; watches one widget at a time.
    bool HasSettled(const Engine::GameObject& widget);
    // The interactable, active button of that name, if any.
    static Engine::Button* ShownButton(std::string_view buttonName);
    // Drags the scroll view that holds `widget` so that the widget moves toward its middle;
    // false when the widget is in no scroll view.
    bool ScrollIntoView(Engine::GameObject& widget);

    // Nothing queued and the finger is up, and the last tap had a few frames to act.
    bool IsIdle() const;
    std::uint64_t LastTapFrame() const { return lastTapFrame_; }

  private:
    Engine::InputInjector injector_;
    const Engine::GameObject* watched_ = nullptr;
    double watchedSince_ = 0.0;
    std::uint64_t lastTapFrame_ = 0;
};

}  // namespace Velmora
