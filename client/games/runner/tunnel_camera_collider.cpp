/*
 * Turns trigger contacts into OnToggleTunnelCamera events, true on entry and false on exit, so the
 * camera code needs no direct link to the tunnel; objects on layers other than PlayerLayerIndex
 * are ignored.
 */
#include "client/games/runner/tunnel_camera_collider.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics3d/collider3d.hpp"

namespace Velmora::Runner {

void TunnelCameraCollider::OnTriggerEnter(Engine::Collider3D& other) {
    if (other.GetGameObject().Layer() == PlayerLayerIndex)
        EventManager::Get<GameEvent::OnToggleTunnelCamera>().Invoke(true);
}

void TunnelCameraCollider::OnTriggerExit(Engine::Collider3D& other) {
    if (other.GetGameObject().Layer() == PlayerLayerIndex)
        EventManager::Get<GameEvent::OnToggleTunnelCamera>().Invoke(false);
}

}  // namespace Velmora::Runner
