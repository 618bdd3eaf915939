#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"

namespace Velmora::Engine {

class AdCountdownOverlay;

// Keeps the local ad network for as long as its object lives: the network is the current
// rewarded-ad service, initialised, with its countdown overlay on a top-most canvas.
class SimulatedAdHost : public Component {
  public:
    // Settings of the hosts created from now on (the command line sets them before start-up).
    static void SetDefaultSettings(const SimulatedAdSettings& settings);
    static const SimulatedAdSettings& DefaultSettings();

    // Adds the host to `holder` with its network and its overlay, in the scene being built.
    static SimulatedAdHost& Create(GameObject& holder);

    void Awake() override;
    void OnDestroy() override;

    SimulatedAdNetwork* Network() const { return network_.get(); }
    AdCountdownOverlay* Overlay() const { return overlay_; }

  private:
    std::unique_ptr<SimulatedAdNetwork> network_;
    AdCountdownOverlay* overlay_ = nullptr;
};

}  // namespace Velmora::Engine
