/*
 * Turns the first contact on the player layer into a single tutorial action event.
 */
#include "client/tutorials/engine/action_trigger.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics3d/collider3d.hpp"

namespace Velmora {

void ActionTrigger::OnTriggerEnter(Engine::Collider3D& other) {
    if (reported_ || other.GetGameObject().Layer() != kPlayerLayer) return;
    // Set before Invoke, so a nested contact sends nothing.
    reported_ = true;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(_actionOnEnter);
}

}  // namespace Velmora
