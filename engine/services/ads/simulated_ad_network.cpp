/*
 * Simulates an ad service with scheduler tasks. A load waits, then either fails or puts the ad in
 * ready_; showing takes it out again and starts Play, which drives the overlay and ends with the
 * reward. Loads and display failures run under lifetime_ and the playing advert under playback_,
 * so CloseAd can stop the advert without cancelling loads. A non-zero showing_ marks an advert in
 * progress.
 */
#include "engine/services/ads/simulated_ad_network.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {

namespace {
constexpr const char* NetworkName = "Simulated";
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings, AdOverlay* overlay)
    : settings_(settings), overlay_(overlay), generator_(settings.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (showing_ != 0 && overlay_ != nullptr) overlay_->Close();
    if (Current() == this) SetCurrent(nullptr);
}

void SimulatedAdNetwork::SetSettings(const SimulatedAdSettings& settings) {
    // Reseeding only on a changed seed lets other settings change without restarting the random
    // sequence.
    if (settings.seed != settings_.seed) generator_.seed(settings.seed);
    settings_ = settings;
}

bool SimulatedAdNetwork::Draw(double share) {
    // Shares of 1 or more and 0 or less are decided without using up a random number.
    if (share >= 1.0) return true;
    if (share <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator_) < share;
}

AdRequestId SimulatedAdNetwork::LoadRewardedAd(std::string_view adUnitId) {
    // Ids start at 1, which leaves 0 free to mean no request.
    AdInfo ad{std::string(adUnitId), ++nextRequest_, NetworkName, 0.0};
    Scheduler::Main().Spawn(Load(std::move(ad)), lifetime_);
    return nextRequest_;
}

Task<> SimulatedAdNetwork::Load(AdInfo ad) {
    co_await RealSeconds(std::max(0.0, settings_.loadSeconds));
    if (!initialised_) {
        NotifyLoadFailed(ad, {NotInitialisedError, "Ad service not initialised"});
    } else if (!Draw(settings_.fillRate)) {
        NotifyLoadFailed(ad, {NoFillError, "No fill"});
    } else {
        // Stored before the notification, since a listener may show the ad straight from its
        // loaded handler.
        ready_[ad.requestId] = ad;
        NotifyLoaded(ad);
    }
}

bool SimulatedAdNetwork::IsAdReady(AdRequestId request) const {
    return ready_.count(request) > 0;
}

void SimulatedAdNetwork::ShowRewardedAd(AdRequestId request, std::string_view, std::string_view) {
    auto found = ready_.find(request);
    if (found == ready_.end()) {
        Scheduler::Main().Spawn(
            FailDisplay({"", request, NetworkName, 0.0}, {NotReadyError, "Ad not ready"}),
            lifetime_);
        return;
    }
    AdInfo ad = found->second;
    // Taken out before the outcome is known, so a load can be shown once at most, even if its
    // display fails.
    ready_.erase(found);
    // A failure rate of 0.2 becomes Draw(0.8). While another advert is playing the show fails
    // without a draw.
    if (showing_ != 0 || !Draw(1.0 - settings_.displayFailureRate)) {
        Scheduler::Main().Spawn(FailDisplay(std::move(ad), {DisplayError, "Ad failed to display"}),
                                lifetime_);
        return;
    }
    showing_ = ad.requestId;
    showingAd_ = ad;
    Scheduler::Main().Spawn(Play(std::move(ad)), playback_);
}

Task<> SimulatedAdNetwork::FailDisplay(AdInfo ad, AdError error) {
    co_await NextFrame();
    NotifyDisplayFailed(ad, error);
}

Task<> SimulatedAdNetwork::Play(AdInfo ad) {
    co_await NextFrame();
    NotifyDisplayed(ad);
    const int length = std::max(0, settings_.adSeconds);
    if (overlay_ != nullptr) overlay_->Open(ad, length);
    // For a length of 5 the overlay opens with 5 and then gets 4, 3, 2, 1, 0, a second apart. The
    // overlay is checked at every step because SetOverlay may clear it between waits.
    for (int left = length; left > 0; --left) {
        co_await RealSeconds(1.0);
        if (overlay_ != nullptr) overlay_->Countdown(left - 1);
    }
    // Cleared before the notifications, so a handler can already show the next ad.
    showing_ = 0;
    if (overlay_ != nullptr) overlay_->Close();
    ad.revenue = 0.01;
    // The reward goes out before Hidden because RewardedAdRequester ends its request on Hidden and
    // ignores later rewards.
    NotifyReceivedReward(ad, {"entry", 1});
    NotifyRevenuePaid(ad);
    NotifyHidden(ad);
}

void SimulatedAdNetwork::ClickAd() {
    if (showing_ != 0) NotifyClicked(showingAd_);
}

void SimulatedAdNetwork::CloseAd() {
    if (showing_ == 0) return;
    // Stopping the task before its countdown ends is what withholds the reward.
    Scheduler::Main().StopAll(playback_);
    showing_ = 0;
    if (overlay_ != nullptr) overlay_->Close();
    NotifyHidden(showingAd_);
}

}  // namespace Velmora::Engine
