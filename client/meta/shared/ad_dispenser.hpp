#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ads/rewarded_ad_requester.hpp"

namespace Velmora {

// Rewarded-ad requester of "ads" tournaments and of the free reward: listens to the ad service
// while enabled and rewards each request once through the callback it was started with.
class AdDispenser : public Engine::Component {
  public:
    std::string _androidAdUnitID;
    std::string _iosAdUnitID;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitializeRewardedAds(std::function<void()> adCallback);
    void LoadRewardedAd() { requester_.LoadRewardedAd(); }
    // Gives up the pending request (the player left the wait).
    void CancelRequest();

    const Engine::RewardedAdRequester& Requester() const { return requester_; }

  private:
    void OnShowing();
    void OnRewarded();

    std::string _adUnitID;
    std::function<void()> _adCallback;
    Engine::RewardedAdRequester requester_;
};

}  // namespace Velmora
