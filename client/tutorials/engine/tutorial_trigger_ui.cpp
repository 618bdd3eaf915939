/*
 * Lifts one button over the tutorial overlay and reports its clicks, with the listener id as the
 * single mark of being on. The button has to be set before interaction is switched on, and asking
 * for the state it is already in changes nothing while the button lives. A button that is gone
 * just resets the bookkeeping.
 */
#include "client/tutorials/engine/tutorial_trigger_ui.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"

namespace Velmora {

void TutorialTriggerUI::SetButton(Engine::Button* button) {
    // Runs while the reference still names the old button; afterwards its listener and added
    // components could no longer be reached.
    ToggleInteraction(false);
    _tutorialButton =
        button ? button->RefAs<Engine::Button>() : Engine::ObjectRef<Engine::Button>{};
}

void TutorialTriggerUI::ToggleInteraction(bool state, int overlayOrder) {
    Engine::Button* button = _tutorialButton.Get();
    if (!button) {
        // Its canvas and receiver went with the button.
        listenerId_ = -1;
        canvas_ = nullptr;
        receiver_ = nullptr;
        return;
    }
    Engine::GameObject& object = button->GetGameObject();
    if (state && !IsInteractionOn()) {
        // A canvas the button already had is not remembered in canvas_, so switching off destroys
        // just what was added here.
        if (!object.GetComponent<Engine::Canvas>()) {
            canvas_ = &object.AddComponent<Engine::Canvas>();
            canvas_->SetOverrideSorting(true);
            canvas_->SetSortingOrder(overlayOrder + 1);
        }
        if (!object.GetComponent<Engine::ClickReceiver>())
            receiver_ = &object.AddComponent<Engine::ClickReceiver>();
        // The session is asked at each click, not when the listener is added.
        listenerId_ = button->OnClick().PrependListener([] {
            if (MatchSession::Current().IsInTutorial())
                EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Button);
        });
    } else if (!state && IsInteractionOn()) {
        button->OnClick().RemoveListener(listenerId_);
        listenerId_ = -1;
        if (canvas_) Engine::World::Destroy(*canvas_);
        if (receiver_) Engine::World::Destroy(*receiver_);
        canvas_ = nullptr;
        receiver_ = nullptr;
    }
}

void TutorialTriggerUI::OnDestroy() {
    ToggleInteraction(false);
}

}  // namespace Velmora
