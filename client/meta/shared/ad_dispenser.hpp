#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ads/rewarded_ad_requester.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// Rewarded-ad requester of "ads" tournaments and of the free reward: listens to the ad service
// while enabled and rewards each request once through the callback it was started with. A
// request that ends without its reward is told to its own ending callback.
class AdDispenser : public Engine::Component {
  public:
    enum class AdEnd { HiddenWithoutReward, NeverLoaded };

    std::string _androidAdUnitID;
    std::string _iosAdUnitID;
    // Seconds after which a request whose ad has not loaded is given up; 0 waits for ever.
    double _loadGiveUpSeconds = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitializeRewardedAds(std::function<void()> adCallback,
                               std::function<void(AdEnd)> endedWithoutReward = {});
    void LoadRewardedAd() { requester_.LoadRewardedAd(); }
    // Gives up the pending request (the player left the wait).
    void CancelRequest();

    const Engine::RewardedAdRequester& Requester() const { return requester_; }

  private:
    void OnShowing();
    void OnRewarded();
    void OnHidden();
    void EndWithoutReward(AdEnd end);
    Engine::Task<> GiveUpLoading(double seconds, int request);

    std::string _adUnitID;
    std::function<void()> _adCallback;
    std::function<void(AdEnd)> _endedCallback;
    int request_ = 0;
    Engine::RewardedAdRequester requester_;
    Engine::Lifetime giveUp_;
};

}  // namespace Velmora
