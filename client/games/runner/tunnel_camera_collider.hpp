#pragma once

#include "engine/core/component.hpp"

namespace Velmora::Runner {

// Tells the camera when the player goes in and out of a tunnel.
class TunnelCameraCollider : public Engine::Component {
  public:
    static constexpr int PlayerLayerIndex = 7;
    void OnTriggerEnter(Engine::Collider3D& other) override;
    void OnTriggerExit(Engine::Collider3D& other) override;
};

}  // namespace Velmora::Runner
