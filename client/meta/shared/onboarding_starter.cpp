/*
 * Switches the menu to a tutorial and announces it, setting the tutorial state before the event so
 * that listeners already find it set.
 */
#include "client/meta/shared/onboarding_starter.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora {

bool OnboardingStarter::Start(Engine::GameObject* appTutorial, Engine::GameObject* tutorial) {
    if (!tutorial || tutorial->ActiveSelf()) return false;
    // Both arguments may be the same object, which then isn't switched off first.
    if (appTutorial && appTutorial != tutorial) appTutorial->SetActive(false);
    tutorial->SetActive(true);
    if (SessionManager* session = SessionManager::Instance()) session->SetTutorialState(true);
    EventManager::Get<GameEvent::OnStartTutorial>().Invoke(nullptr);
    return true;
}

}  // namespace Velmora
