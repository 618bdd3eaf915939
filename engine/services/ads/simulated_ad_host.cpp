#include "engine/services/ads/simulated_ad_host.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/services/ads/ad_countdown_overlay.hpp"

namespace Velmora::Engine {

namespace {

SimulatedAdSettings& Defaults() {
    static SimulatedAdSettings settings;
    return settings;
}

}  // namespace

void SimulatedAdHost::SetDefaultSettings(const SimulatedAdSettings& settings) {
    Defaults() = settings;
}

const SimulatedAdSettings& SimulatedAdHost::DefaultSettings() {
    return Defaults();
}

SimulatedAdHost& SimulatedAdHost::Create(GameObject& holder) {
    auto& host = holder.AddComponent<SimulatedAdHost>();
    // Built now rather than on waking: objects made while a scene wakes land in the active
    // scene, which may be unloaded before this one.
    host.network_ = std::make_unique<SimulatedAdNetwork>(Defaults());
    host.overlay_ = &AdCountdownOverlay::Create(*host.network_);
    return host;
}

void SimulatedAdHost::Awake() {
    if (!network_) return;
    network_->Initialise();
    RewardedAds::SetCurrent(network_.get());
    const SimulatedAdSettings& s = network_->Settings();
    Log::Info("Simulated ads: fill " + std::to_string(s.fillRate) + ", display failures " +
              std::to_string(s.displayFailureRate) + ", " + std::to_string(s.adSeconds) + " s");
}

void SimulatedAdHost::OnDestroy() {
    if (!network_) return;
    // The overlay lives in the same scene and goes in the same tear-down, in either order:
    // once the network is no longer current, the overlay leaves it alone.
    network_->SetOverlay(nullptr);
    overlay_ = nullptr;
    if (RewardedAds::Current() == network_.get()) RewardedAds::SetCurrent(nullptr);
}

}  // namespace Velmora::Engine
