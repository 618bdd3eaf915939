#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
class OpacityGroup;
}  // namespace Engine

// The base of every popup: the window fades in while it slides up into place and an optional
// dark background fades in; on hiding both fade out. The theme's motion gives the durations,
// on real time so they work while the game is paused. Exit buttons hide the popup. Headless
// runs log each popup shown as one line "popup <title>: <text>".
class Popup : public Engine::Component {
  public:
    // The longer of the theme's appear and disappear times: a popup is settled after it.
    static float AnimationSeconds();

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
    // The window's fade, added on first use.
    Engine::OpacityGroup* WindowOpacity();
    void AnimateBackground(float alpha, float seconds);
    bool started_ = false;
    Engine::OpacityGroup* windowFade_ = nullptr;
    // Where the window rests while it slides in; a hide cut short must not leave it slid away.
    bool sliding_ = false;
    Engine::Vector2 restPosition_{};
};

}  // namespace Velmora
