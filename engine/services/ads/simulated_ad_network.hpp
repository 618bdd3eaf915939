#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "engine/services/ads/rewarded_ads.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

struct SimulatedAdSettings {
    // Share of loads that find an ad, from 0 (never) to 1 (always).
    double fillRate = 1.0;
    // Share of shows that fail to display.
    double displayFailureRate = 0.0;
    double loadSeconds = 0.5;
    // Length of an advert; the reward is granted when the countdown reaches 0.
    int adSeconds = 5;
    std::uint32_t seed = 1;
};

// What the player sees while an advert plays: a full-screen countdown.
class AdOverlay {
  public:
    virtual ~AdOverlay() = default;
    virtual void Open(const AdInfo& ad, int seconds) = 0;
    virtual void Countdown(int secondsLeft) = 0;
    virtual void Close() = 0;
};

// A local ad network: loads succeed at the fill rate after a short delay, a shown advert
// counts down on real time and then grants its reward. Its own random generator keeps the
// shared match generator untouched. Every notification is sent from the scheduler, never
// from inside a call, so listeners may call back into the network freely.
class SimulatedAdNetwork : public RewardedAds {
  public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {}, AdOverlay* overlay = nullptr);
    ~SimulatedAdNetwork() override;

    void SetSettings(const SimulatedAdSettings& settings);
    const SimulatedAdSettings& Settings() const { return settings_; }
    void SetOverlay(AdOverlay* overlay) { overlay_ = overlay; }

    void Initialise() override { initialised_ = true; }
    bool IsInitialised() const override { return initialised_; }
    AdRequestId LoadRewardedAd(std::string_view adUnitId) override;
    bool IsAdReady(AdRequestId request) const override;
    void ShowRewardedAd(AdRequestId request, std::string_view placement = {},
                        std::string_view customData = {}) override;

    bool IsShowing() const { return showing_ != 0; }
    // The player taps the advert.
    void ClickAd();
    // The player closes the advert before its end: hidden, no reward.
    void CloseAd();

    static constexpr int NotInitialisedError = -5601;
    static constexpr int NoFillError = 204;
    static constexpr int NotReadyError = -24;
    static constexpr int DisplayError = -23;

  private:
    Task<> Load(AdInfo ad);
    Task<> Play(AdInfo ad);
    Task<> FailDisplay(AdInfo ad, AdError error);
    bool Draw(double share);

    SimulatedAdSettings settings_;
    AdOverlay* overlay_;
    std::mt19937 generator_;
    bool initialised_ = false;
    AdRequestId nextRequest_ = 0;
    std::map<AdRequestId, AdInfo> ready_;
    AdRequestId showing_ = 0;
    AdInfo showingAd_;
    Lifetime lifetime_;
    Lifetime playback_;
};

}  // namespace Velmora::Engine
