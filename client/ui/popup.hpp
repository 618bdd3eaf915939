#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

// The base of every popup: the window scales in with an out-back ease while an optional dark
// background fades in, and both go back on hiding, on real time so they work while the game is
// paused. Exit buttons hide the popup. Headless runs log each popup shown as one line
// "popup <title>: <text>".
class Popup : public Engine::Component {
  public:
    static constexpr float kAnimationSeconds = 0.3f;

    void SetElementToAnimate(Engine::GameObject* element) { _elementToAnimate = element; }
    void SetBackgroundToFade(Engine::Image* background) { _backgroundToFade = background; }
    void AddExitButton(Engine::Button* button) { _exitButtons.push_back(button); }
    const std::vector<Engine::Button*>& ExitButtons() const { return _exitButtons; }
    float BackgroundAlpha() const { return _backgroundAlpha; }
    void SetBackgroundAlpha(float alpha) { _backgroundAlpha = alpha; }
    bool IsClosing() const { return _isClosing; }

    virtual void Show();
    // Ignored while already closing.
    virtual void Hide();

    void Start() override;
    void OnDestroy() override;

  protected:
    // Runs once, before the popup is first shown: exit buttons get Hide as their click action.
    virtual void OnPopupStart();
    // Runs when the hiding animation has finished and the popup is deactivated.
    virtual void OnHidden() {}
    // What the headless log line shows; by default the object's name and its first text.
    virtual std::string LogTitle() const;
    virtual std::string LogText() const;

    Engine::GameObject* _elementToAnimate = nullptr;
    Engine::Image* _backgroundToFade = nullptr;
    std::vector<Engine::Button*> _exitButtons;
    float _backgroundAlpha = 0.909f;
    bool _isClosing = false;

  private:
    void EnsureStarted();
    bool started_ = false;
};

}  // namespace Velmora
