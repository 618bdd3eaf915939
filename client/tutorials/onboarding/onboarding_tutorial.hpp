#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/tutorials/engine/game_tutorial.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora {

namespace Engine {
class Button;
class ClickReceiver;
class RectTransform;
}  // namespace Engine

class TutorialTriggerUI;

// A menu tutorial: its steps lock named menu areas (click receivers) and buttons, and put
// tutorial triggers on named buttons; its reset gives back exactly what it took.
class OnboardingTutorial : public GameTutorial {
  public:
    void RegisterReceiver(std::string name, Engine::ClickReceiver* receiver);
    void RegisterButton(std::string name, Engine::Button* button);
    // The overlay's sorting order: triggered buttons draw just above it.
    void SetOverlayOrder(int order) { overlayOrder_ = order; }
    // Whether the reset also switches this tutorial's object off.
    void SetDeactivateOnReset(bool deactivate) { deactivateOnReset_ = deactivate; }

    void ResetGame() override;

    // What the probe reads: the buttons that report to this tutorial now.
    std::vector<Engine::Button*> ActiveTriggers() const override;

  protected:
    OnboardingTutorial();
    // Frames a menu element: the highlight at its centre plus `up`, of the given size, and the
    // bubble `below` units under it.
    void FrameElement(const Engine::RectTransform& rect, float up, float width, float height,
                      float below);
    // Puts a reporting trigger on a button (one at a time per button).
    void AddTrigger(Engine::Button& button);
    // What a subclass restores besides the locks, before the engine's reset.
    virtual void RestoreTargets() {}

    int overlayOrder_ = 0;

  private:
    void ToggleReceivers(const std::vector<std::string>& args);
    void ToggleButtons(const std::vector<std::string>& args);
    void TriggerButtons(const std::vector<std::string>& args);
    void RemoveTriggers();

    std::map<std::string, Engine::ObjectRef<Engine::ClickReceiver>, std::less<>> receivers_;
    std::map<std::string, Engine::ObjectRef<Engine::Button>, std::less<>> buttons_;
    std::vector<Engine::ObjectRef<Engine::ClickReceiver>> receiversOff_;
    std::vector<Engine::ObjectRef<Engine::Button>> buttonsOff_;
    std::vector<Engine::ObjectRef<TutorialTriggerUI>> triggers_;
    bool deactivateOnReset_ = false;
};

}  // namespace Velmora
