#pragma once

#include <functional>
#include <string>

#include "engine/services/ads/rewarded_ads.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

// One requester of rewarded ads: loads, shows once loaded, retries failed loads with the
// back-off of RewardedAdRetryDelay and reports the reward once per request. It acts only on
// notifications of its own pending load, whatever else the service broadcasts.
class RewardedAdRequester : public RewardedAdListener {
  public:
    explicit RewardedAdRequester(std::string adUnitId = {});
    ~RewardedAdRequester() override;
    RewardedAdRequester(const RewardedAdRequester&) = delete;
    RewardedAdRequester& operator=(const RewardedAdRequester&) = delete;

    void SetAdUnitId(std::string adUnitId) { adUnitId_ = std::move(adUnitId); }
    const std::string& AdUnitId() const { return adUnitId_; }
    // The ad starts playing (the waiting screen can go).
    void SetOnShowing(std::function<void()> call) { onShowing_ = std::move(call); }
    void SetOnRewarded(std::function<void()> call) { onRewarded_ = std::move(call); }
    // The ad of the pending request was closed (after its reward, or without one).
    void SetOnHidden(std::function<void()> call) { onHidden_ = std::move(call); }

    // Listening to the current service; attaching twice is harmless.
    void Attach();
    void Detach();
    bool IsAttached() const;

    // A new request: forgets an earlier one and loads.
    void Request();
    // Loads again for the pending request (also what a retry runs).
    void LoadRewardedAd();
    // Gives up the pending request and its scheduled retry.
    void Cancel();

    bool IsPending() const { return pending_; }
    int RetryAttempt() const { return retryAttempt_; }
    bool AdSeen() const { return adSeen_; }
    bool RewardGiven() const { return rewardGiven_; }

    void OnRewardedAdLoaded(const AdInfo& ad) override;
    void OnRewardedAdLoadFailed(const AdInfo& ad, const AdError& error) override;
    void OnRewardedAdDisplayFailed(const AdInfo& ad, const AdError& error) override;
    void OnRewardedAdHidden(const AdInfo& ad) override;
    void OnRewardedAdReceivedReward(const AdInfo& ad, const AdReward& reward) override;

  private:
    bool IsMine(const AdInfo& ad) const { return pending_ && ad.requestId == requestId_; }
    Task<> RetryAfter(double seconds);

    std::string adUnitId_;
    std::function<void()> onShowing_;
    std::function<void()> onRewarded_;
    std::function<void()> onHidden_;
    RewardedAds* attachedTo_ = nullptr;
    AdRequestId requestId_ = 0;
    bool pending_ = false;
    bool adSeen_ = false;
    bool rewardGiven_ = false;
    int retryAttempt_ = 0;
    Lifetime retries_;
};

}  // namespace Velmora::Engine
