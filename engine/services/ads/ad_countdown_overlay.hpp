#pragma once

#include "engine/core/component.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"

namespace Velmora::Engine {

class Button;
class GameObject;
class Text;

// The simulated advert on screen: a full-screen panel over everything with the seconds left
// and a close button (closing early forfeits the reward).
class AdCountdownOverlay : public Component, public AdOverlay {
  public:
    // Builds the overlay on its own top-most canvas and hands it to the network.
    static AdCountdownOverlay& Create(SimulatedAdNetwork& network, int sortingOrder = 1000);

    void Open(const AdInfo& ad, int seconds) override;
    void Countdown(int secondsLeft) override;
    void Close() override;
    void OnDestroy() override;

    bool IsOpen() const;
    const Text* CountdownText() const { return countdown_; }

  private:
    SimulatedAdNetwork* network_ = nullptr;
    GameObject* panel_ = nullptr;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
};

}  // namespace Velmora::Engine
