/*
 * Keeps the list of ad listeners and the pointer to the current service, and sends each
 * notification to the listeners through Broadcast. The Notify methods differ only in the handler
 * they call. Broadcasts may nest, because a handler can call back into the service;
 * broadcastDepth_ tracks this and decides whether a removal erases its entry at once or only
 * blanks it.
 */
#include "engine/services/ads/rewarded_ads.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Engine {

namespace {
// Not owned: whoever sets a service has to clear it before the service is destroyed.
RewardedAds* current = nullptr;
}

void RewardedAds::AddListener(RewardedAdListener* listener) {
    if (listener != nullptr && !HasListener(listener)) listeners_.push_back(listener);
}

void RewardedAds::RemoveListener(RewardedAdListener* listener) {
    if (broadcastDepth_ == 0) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                         listeners_.end());
        return;
    }
    // With listeners A, B, C and A removing itself at index 0, erasing would move B to index 0
    // while the loop goes on to index 1, and B would miss the notification.
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<RewardedAdListener*>(nullptr));
}

bool RewardedAds::HasListener(const RewardedAdListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

RewardedAds* RewardedAds::Current() {
    return current;
}
void RewardedAds::SetCurrent(RewardedAds* service) {
    current = service;
}

template <class Call>
void RewardedAds::Broadcast(Call&& call) {
    // Removed listeners leave a null slot until the broadcast ends, so indices stay valid
    // while a handler detaches itself or another listener.
    // A listener added meanwhile waits for the next notification.
    ++broadcastDepth_;
    const std::size_t count = listeners_.size();
    // Indexing survives a handler adding a listener, which may reallocate the vector and would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        if (listeners_[i] != nullptr) call(*listeners_[i]);
    }
    // Only the outermost broadcast compacts the list; a nested one ending first would shift
    // entries under the outer loop.
    if (--broadcastDepth_ == 0) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr),
                         listeners_.end());
    }
}

void RewardedAds::NotifyLoaded(const AdInfo& info) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdLoaded(info); });
}
void RewardedAds::NotifyLoadFailed(const AdInfo& info, const AdError& error) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdLoadFailed(info, error); });
}
void RewardedAds::NotifyDisplayed(const AdInfo& info) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdDisplayed(info); });
}
void RewardedAds::NotifyDisplayFailed(const AdInfo& info, const AdError& error) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdDisplayFailed(info, error); });
}
void RewardedAds::NotifyClicked(const AdInfo& info) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdClicked(info); });
}
void RewardedAds::NotifyHidden(const AdInfo& info) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdHidden(info); });
}
void RewardedAds::NotifyReceivedReward(const AdInfo& info, const AdReward& reward) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdReceivedReward(info, reward); });
}
void RewardedAds::NotifyRevenuePaid(const AdInfo& info) {
    Broadcast([&](RewardedAdListener& l) { l.OnRewardedAdRevenuePaid(info); });
}

double RewardedAdRetryDelay(int failedAttempts) {
    // Two to the power of the clamped count: 3 gives 8 s, 10 is cut to 6 and gives 64 s, and 0 or
    // less gives 1 s.
    return std::ldexp(1.0, std::clamp(failedAttempts, 0, 6));
}

}  // namespace Velmora::Engine
