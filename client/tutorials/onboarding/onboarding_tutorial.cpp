/*
 * Lets tutorial steps lock, unlock and trigger menu parts by name, and records what was switched
 * off so that the reset can give it back. Parts are registered under a name first, and the step
 * functions look them up when they run. The references are weak, so a part destroyed with a
 * rebuilt list is simply passed over. The reset releases the locks and triggers, lets the subclass
 * restore its own targets, and then runs the engine's reset.
 */
#include "client/tutorials/onboarding/onboarding_tutorial.hpp"

#include "client/tutorials/engine/tutorial_trigger_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {
namespace {

// The first argument says which way: "on" or "off".
bool SwitchesOn(const std::vector<std::string>& args) {
    // Anything other than exactly "on" means off, an empty argument list included.
    return !args.empty() && args.front() == "on";
}

// Null stands both for a name that was never registered and for an object that is gone, so callers
// need a single check.
template <class T, class Map>
T* Lookup(const Map& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.Get();
}

}  // namespace

OnboardingTutorial::OnboardingTutorial() {
    RegisterStepFunction("ToggleReceivers",
                         [this](const std::vector<std::string>& args) { ToggleReceivers(args); });
    RegisterStepFunction("ToggleButtons",
                         [this](const std::vector<std::string>& args) { ToggleButtons(args); });
    RegisterStepFunction("TriggerButtons",
                         [this](const std::vector<std::string>& args) { TriggerButtons(args); });
    RegisterStepFunction("RemoveTriggers",
                         [this](const std::vector<std::string>&) { RemoveTriggers(); });
}

// Registering a name again replaces its earlier entry. Null stores an empty reference, which later
// lookups treat like an unknown name.
void OnboardingTutorial::RegisterReceiver(std::string name, Engine::ClickReceiver* receiver) {
    receivers_[std::move(name)] = receiver ? receiver->RefAs<Engine::ClickReceiver>()
                                           : Engine::ObjectRef<Engine::ClickReceiver>{};
}

void OnboardingTutorial::RegisterButton(std::string name, Engine::Button* button) {
    buttons_[std::move(name)] =
        button ? button->RefAs<Engine::Button>() : Engine::ObjectRef<Engine::Button>{};
}

void OnboardingTutorial::ToggleReceivers(const std::vector<std::string>& args) {
    const bool on = SwitchesOn(args);
    // Index 0 holds the direction and the names follow it: {"off", "ResultsButton"} handles one
    // name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        Engine::ClickReceiver* receiver = Lookup<Engine::ClickReceiver>(receivers_, args[i]);
        // A receiver that was already off is skipped and so never listed, which keeps the reset
        // from enabling something this tutorial did not disable.
        if (!receiver || receiver->Enabled() == on) continue;
        receiver->SetEnabled(on);
        if (!on) receiversOff_.push_back(receiver->RefAs<Engine::ClickReceiver>());
    }
}

void OnboardingTutorial::ToggleButtons(const std::vector<std::string>& args) {
    const bool on = SwitchesOn(args);
    for (std::size_t i = 1; i < args.size(); ++i) {
        Engine::Button* button = Lookup<Engine::Button>(buttons_, args[i]);
        // The same rule as for receivers: a button that was inert beforehand stays inert after the
        // reset.
        if (!button || button->Interactable() == on) continue;
        button->SetInteractable(on);
        if (!on) buttonsOff_.push_back(button->RefAs<Engine::Button>());
    }
}

void OnboardingTutorial::TriggerButtons(const std::vector<std::string>& args) {
    // There is no direction argument here; the first argument is already a button name.
    for (const std::string& name : args) {
        if (Engine::Button* button = Lookup<Engine::Button>(buttons_, name)) AddTrigger(*button);
    }
}

void OnboardingTutorial::AddTrigger(Engine::Button& button) {
    for (const auto& trigger : triggers_) {
        // A second trigger on the same button would report each click twice.
        if (trigger && trigger->GetButton() == &button) return;
    }
    // On the button's own object, so that it goes with the button when a list is rebuilt.
    auto& trigger = button.GetGameObject().AddComponent<TutorialTriggerUI>();
    // The button goes in first, because SetButton switches interaction off.
    trigger.SetButton(&button);
    trigger.ToggleInteraction(true, overlayOrder_);
    triggers_.push_back(trigger.RefAs<TutorialTriggerUI>());
}

void OnboardingTutorial::RemoveTriggers() {
    for (const auto& ref : triggers_) {
        if (TutorialTriggerUI* trigger = ref.Get()) {
            // Switched off explicitly, so the button stops reporting now, whenever the component
            // itself is destroyed.
            trigger->ToggleInteraction(false);
            Engine::World::Destroy(*trigger);
        }
    }
    triggers_.clear();
}

std::vector<Engine::Button*> OnboardingTutorial::ActiveTriggers() const {
    std::vector<Engine::Button*> buttons;
    for (const auto& ref : triggers_) {
        TutorialTriggerUI* trigger = ref.Get();
        if (trigger && trigger->IsInteractionOn() && trigger->GetButton())
            buttons.push_back(trigger->GetButton());
    }
    return buttons;
}

void OnboardingTutorial::FrameElement(const Engine::RectTransform& rect, float up, float width,
                                      float height, float below) {
    Engine::Vector2 corners[4];
    rect.CanvasCorners(corners);
    // Averaging opposite corners gives the centre: (100, 200) and (500, 400) give (300, 300). With
    // `up` 5 and `below` 260 the highlight goes to y 305 and the bubble to y 40, since `up` does
    // not move the bubble.
    Engine::Vector2 center{(corners[0].x + corners[2].x) * 0.5f,
                           (corners[0].y + corners[2].y) * 0.5f};
    UpdateHighlight({center.x, center.y + up}, width, height);
    MoveDialogueBubble({center.x, center.y - below});
}

void OnboardingTutorial::ResetGame() {
    for (const auto& ref : receiversOff_) {
        if (Engine::ClickReceiver* receiver = ref.Get()) receiver->SetEnabled(true);
    }
    receiversOff_.clear();
    for (const auto& ref : buttonsOff_) {
        if (Engine::Button* button = ref.Get()) button->SetInteractable(true);
    }
    buttonsOff_.clear();
    RemoveTriggers();
    RestoreTargets();
    HideMoveableHighlight();
    GameTutorial::ResetGame();
    // Tested after the engine's reset: a tutorial that is still running then keeps its object
    // active.
    if (deactivateOnReset_ && !IsRunning()) GetGameObject().SetActive(false);
}

}  // namespace Velmora
