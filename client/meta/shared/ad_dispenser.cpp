/*
 * Carries a rewarded-ad request from the waiting screen to its end. InitializeRewardedAds stores
 * the two callbacks, raises the waiting screen and starts the requester, whose hooks from Awake
 * then lower the screen and settle the callbacks. A reward uses _adCallback, while an end without
 * one uses _endedCallback; a cancelled request calls neither.
 */
#include "client/meta/shared/ad_dispenser.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

void AdDispenser::Awake() {
    _adUnitID = _androidAdUnitID;
    requester_.SetAdUnitId(_adUnitID);
    requester_.SetOnShowing([this] { OnShowing(); });
    requester_.SetOnRewarded([this] { OnRewarded(); });
    requester_.SetOnHidden([this] { OnHidden(); });
}

void AdDispenser::OnEnable() {
    requester_.Attach();
}

void AdDispenser::OnDisable() {
    requester_.Detach();
}

void AdDispenser::InitializeRewardedAds(std::function<void()> adCallback,
                                        std::function<void(AdEnd)> endedWithoutReward) {
    _adCallback = std::move(adCallback);
    _endedCallback = std::move(endedWithoutReward);
    // Numbers the request for its give-up timer: a timer started for request 1 finds request_ at 2
    // after a second call and stops without touching the newer one.
    ++request_;
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
    requester_.Attach();
    requester_.Request();
    if (_loadGiveUpSeconds > 0)
        Engine::Scheduler::Main().Spawn(GiveUpLoading(_loadGiveUpSeconds, request_), giveUp_.Ref());
}

void AdDispenser::CancelRequest() {
    // Read before Cancel changes the requester's state. Once the ad was seen, lowering the screen
    // is left to OnShowing.
    const bool waiting = requester_.IsPending() && !requester_.AdSeen();
    requester_.Cancel();
    _adCallback = nullptr;
    _endedCallback = nullptr;
    if (waiting) EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

Engine::Task<> AdDispenser::GiveUpLoading(double seconds, int request) {
    co_await Engine::RealSeconds(seconds);
    if (request != request_ || !requester_.IsPending() || requester_.AdSeen()) co_return;
    requester_.Cancel();
    _adCallback = nullptr;
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
    EndWithoutReward(AdEnd::NeverLoaded);
}

void AdDispenser::OnHidden() {
    if (!requester_.RewardGiven()) EndWithoutReward(AdEnd::HiddenWithoutReward);
    _endedCallback = nullptr;
}

void AdDispenser::EndWithoutReward(AdEnd end) {
    _adCallback = nullptr;
    // Emptied before the call, so a callback that looks back into this object can't be told the
    // same ending twice.
    auto callback = std::exchange(_endedCallback, nullptr);
    if (callback) callback(end);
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
