/*
 * Carries one ad request from load to reward by reacting to the service's notifications. Request
 * starts a load, a loaded ad is shown at once, and a failed load waits and loads again until it
 * succeeds or Cancel ends it. Attach must have run first, or no notification arrives. The pending
 * flag and the load's id together decide which notifications count.
 */
#include "engine/services/ads/rewarded_ad_requester.hpp"

#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {

RewardedAdRequester::RewardedAdRequester(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

RewardedAdRequester::~RewardedAdRequester() {
    Detach();
}

void RewardedAdRequester::Attach() {
    RewardedAds* service = RewardedAds::Current();
    if (service == attachedTo_) return;
    Detach();
    if (service == nullptr) return;
    service->AddListener(this);
    attachedTo_ = service;
}

void RewardedAdRequester::Detach() {
    // The stored pointer is compared before it is used: a service that has been replaced may
    // already be destroyed, so it is just forgotten.
    if (attachedTo_ != nullptr && RewardedAds::Current() == attachedTo_) {
        attachedTo_->RemoveListener(this);
    }
    attachedTo_ = nullptr;
}

bool RewardedAdRequester::IsAttached() const {
    return attachedTo_ != nullptr && attachedTo_ == RewardedAds::Current();
}

void RewardedAdRequester::Request() {
    Cancel();
    pending_ = true;
    adSeen_ = false;
    rewardGiven_ = false;
    LoadRewardedAd();
}

void RewardedAdRequester::LoadRewardedAd() {
    if (!pending_) return;
    RewardedAds* service = RewardedAds::Current();
    if (service == nullptr) {
        Log::Warning("<color=orange>No rewarded-ad service</color>");
        return;
    }
    requestId_ = service->LoadRewardedAd(adUnitId_);
}

void RewardedAdRequester::Cancel() {
    // Stops a waiting retry, which would otherwise wake later and start a second load for a newer
    // request.
    Scheduler::Main().StopAll(retries_);
    pending_ = false;
    requestId_ = 0;
    retryAttempt_ = 0;
}

void RewardedAdRequester::OnRewardedAdLoaded(const AdInfo& ad) {
    if (!IsMine(ad) || adSeen_) return;
    adSeen_ = true;
    if (RewardedAds* service = RewardedAds::Current()) service->ShowRewardedAd(ad.requestId);
    retryAttempt_ = 0;
    if (onShowing_) onShowing_();
}

void RewardedAdRequester::OnRewardedAdLoadFailed(const AdInfo& ad, const AdError& error) {
    if (!IsMine(ad)) return;
    ++retryAttempt_;
    // The count is raised first, so the first failure waits 2 s and the third 8 s. A successful
    // load resets it, and the next failure waits 2 s again.
    const double delay = RewardedAdRetryDelay(retryAttempt_);
    Log::Info("<color=orange>Rewarded ad failed to load (" + std::to_string(error.code) +
              "), retry in " + std::to_string(static_cast<int>(delay)) + " s</color>");
    requestId_ = 0;  // the failed load is over; only the retry's load counts from now on
    Scheduler::Main().Spawn(RetryAfter(delay), retries_);
}

Task<> RewardedAdRequester::RetryAfter(double seconds) {
    co_await RealSeconds(seconds);
    LoadRewardedAd();
}

void RewardedAdRequester::OnRewardedAdDisplayFailed(const AdInfo& ad, const AdError&) {
    if (!IsMine(ad)) return;
    // The failed ad was never seen: the next load must be shown again.
    adSeen_ = false;
    LoadRewardedAd();
}

void RewardedAdRequester::OnRewardedAdHidden(const AdInfo& ad) {
    if (!IsMine(ad)) return;
    // The request is closed before the callback runs, so a callback that calls Request() keeps its
    // new state.
    pending_ = false;
    requestId_ = 0;
    if (onHidden_) onHidden_();
}

void RewardedAdRequester::OnRewardedAdReceivedReward(const AdInfo& ad, const AdReward&) {
    if (!IsMine(ad) || rewardGiven_) return;
    // Set before the callback, so a repeated reward notification is dropped. The request stays
    // pending, because the hidden notification must still match it.
    rewardGiven_ = true;
    if (onRewarded_) onRewarded_();
}

}  // namespace Velmora::Engine
