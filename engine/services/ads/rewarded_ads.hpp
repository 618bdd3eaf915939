#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Engine {

// Identifies one load of a rewarded ad. Every notification carries the id of the load it
// belongs to, so a requester can ignore what other requesters asked for.
using AdRequestId = std::uint64_t;

struct AdInfo {
    std::string adUnitId;
    AdRequestId requestId = 0;
    std::string network;
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Receives every rewarded-ad notification of the service, whoever asked for the ad.
class RewardedAdListener {
  public:
    virtual ~RewardedAdListener() = default;
    virtual void OnRewardedAdLoaded(const AdInfo&) {}
    virtual void OnRewardedAdLoadFailed(const AdInfo&, const AdError&) {}
    virtual void OnRewardedAdDisplayed(const AdInfo&) {}
    virtual void OnRewardedAdDisplayFailed(const AdInfo&, const AdError&) {}
    virtual void OnRewardedAdClicked(const AdInfo&) {}
    virtual void OnRewardedAdHidden(const AdInfo&) {}
    virtual void OnRewardedAdReceivedReward(const AdInfo&, const AdReward&) {}
    virtual void OnRewardedAdRevenuePaid(const AdInfo&) {}
};

// A rewarded-ad mediation service. Notifications arrive on the main thread and go to every
// listener attached at the moment they are sent.
class RewardedAds {
  public:
    virtual ~RewardedAds() = default;

    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;
    // Starts loading an ad for the unit; the outcome comes as Loaded or LoadFailed.
    virtual AdRequestId LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsAdReady(AdRequestId request) const = 0;
    // Shows the ad that `request` loaded; DisplayFailed when there is none.
    virtual void ShowRewardedAd(AdRequestId request, std::string_view placement = {},
                                std::string_view customData = {}) = 0;

    // A listener attached twice is notified once; detaching during a notification is safe.
    void AddListener(RewardedAdListener* listener);
    void RemoveListener(RewardedAdListener* listener);
    bool HasListener(const RewardedAdListener* listener) const;

    // The service the client uses; none until start-up sets it.
    static RewardedAds* Current();
    static void SetCurrent(RewardedAds* service);

  protected:
    void NotifyLoaded(const AdInfo& info);
    void NotifyLoadFailed(const AdInfo& info, const AdError& error);
    void NotifyDisplayed(const AdInfo& info);
    void NotifyDisplayFailed(const AdInfo& info, const AdError& error);
    void NotifyClicked(const AdInfo& info);
    void NotifyHidden(const AdInfo& info);
    void NotifyReceivedReward(const AdInfo& info, const AdReward& reward);
    void NotifyRevenuePaid(const AdInfo& info);

  private:
    template <class Call>
    void Broadcast(Call&& call);

    std::vector<RewardedAdListener*> listeners_;
    int broadcastDepth_ = 0;
};

// Seconds to wait before loading again after `failedAttempts` failures in a row:
// 2, 4, 8, 16, 32, then 64 for every later attempt.
double RewardedAdRetryDelay(int failedAttempts);

}  // namespace Velmora::Engine
