/*
 * Tells a driver what input the running tutorial expects at this moment. The driver first asks for
 * the running tutorial, then for its tap target or its trigger buttons. Both answers are worked
 * out from the current step on each call, and they exclude each other: one needs a step that waits
 * for no action, the other a step that waits for a button.
 */
#include "client/tutorials/engine/tutorial_probe.hpp"

#include "client/tutorials/engine/game_tutorial.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace Velmora {

const GameTutorial* TutorialProbe::Running() {
    for (const GameTutorial* tutorial : GameTutorial::Instances()) {
        if (tutorial->IsRunning() && tutorial->IsActiveAndEnabled()) return tutorial;
    }
    return nullptr;
}

Engine::GameObject* TutorialProbe::TapTarget(const GameTutorial& tutorial) {
    const GameTutorialStep* step = tutorial.CurrentStep();
    if (!step || step->waitingForAction != WaitForAction::None || step->showRuleInfo ||
        tutorial.IsRulePending())
        return nullptr;
    // The bubble covers part of the background, and takes taps too.
    const GameTutorial::Overlay& overlay = tutorial.GetOverlay();
    // At an opacity of 0.5 or less the bubble counts as hidden, and the background becomes the
    // target.
    if (overlay._dialogueBubble && overlay._dialogueBubble->Alpha() > 0.5f)
        return &overlay._dialogueBubble->GetGameObject();
    return overlay._dialogueBackground ? &overlay._dialogueBackground->GetGameObject() : nullptr;
}

std::vector<Engine::Button*> TutorialProbe::Triggers(const GameTutorial& tutorial) {
    const GameTutorialStep* step = tutorial.CurrentStep();
    if (!step || step->waitingForAction != WaitForAction::Button) return {};
    return tutorial.ActiveTriggers();
}

}  // namespace Velmora
