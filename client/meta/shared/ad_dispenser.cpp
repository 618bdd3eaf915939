#include "client/meta/shared/ad_dispenser.hpp"

#include "client/core/events/event_manager.hpp"

namespace Velmora {

void AdDispenser::Awake() {
    _adUnitID = _androidAdUnitID;
    requester_.SetAdUnitId(_adUnitID);
    requester_.SetOnShowing([this] { OnShowing(); });
    requester_.SetOnRewarded([this] { OnRewarded(); });
}

void AdDispenser::OnEnable() {
    requester_.Attach();
}

void AdDispenser::OnDisable() {
    requester_.Detach();
}

void AdDispenser::InitializeRewardedAds(std::function<void()> adCallback) {
    _adCallback = std::move(adCallback);
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
    requester_.Attach();
    requester_.Request();
}

void AdDispenser::CancelRequest() {
    const bool waiting = requester_.IsPending() && !requester_.AdSeen();
    requester_.Cancel();
    _adCallback = nullptr;
    if (waiting) EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

void AdDispenser::OnShowing() {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

void AdDispenser::OnRewarded() {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
    // Forgotten before the call, so each request is rewarded once even if the call re-requests.
    auto callback = std::exchange(_adCallback, nullptr);
    if (callback) callback();
}

}  // namespace Velmora
