#pragma once

#include <string>

#include "client/meta/shared/ad_dispenser.hpp"
#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class AudioCueSO;
struct RewardRedeemResponse;
namespace Engine {
class Button;
class OpacityGroup;
class Text;
}  // namespace Engine

// The shop's free coins: free once an hour, then behind an advert up to the hour's and the
// day's allowance, with a countdown to the next window while locked.
class FreeRewardUI : public Engine::Component {
  public:
    static constexpr const char* NoAdError = "No ad available right now, please try again later.";
    static constexpr const char* NoReplyError =
        "The free coins could not be collected. Check your connection and try again.";
    static constexpr double kAdGiveUpSeconds = 30.0;
    static constexpr float kSwapSeconds = 0.15f;

    Engine::Button* _button = nullptr;
    Engine::OpacityGroup* _labelGroup = nullptr;
    Engine::OpacityGroup* _freeLabel = nullptr;
    Engine::OpacityGroup* _adLabel = nullptr;
    Engine::Text* _freeText = nullptr;
    Engine::Text* _adText = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::Text* _timerText = nullptr;
    AdDispenser* _adDispenser = nullptr;
    // Played on a granted redemption; none until the game has sounds.
    AudioCueSO* _receiveRewardSFX = nullptr;

    void CheckButtonAvailability();
    void RequestRedeemReward();
    void ToggleButton(bool state);
    void ToggleToFree(bool state);
    void SwitchToFreeText();
    void SwitchToAdText();

    bool ShouldWatchAd() const { return _shouldWatchAd; }
    bool IsFreeLabelShown() const;
    const std::string& CurrentTimer() const { return _currentTimer; }
    // Account refreshes the countdown's end asked for.
    int CountdownRefreshes() const { return countdownRefreshes_; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void ReadRewardAmount();
    void RedeemReward();
    Engine::Task<> Redeem();
    void CheckRemainingAvailability(const RewardRedeemResponse& reply);
    void OnAdEnded(AdDispenser::AdEnd end);
    void ShowTimer(bool shown);
    void Swap(Engine::OpacityGroup* outgoing, Engine::OpacityGroup* incoming);
    Engine::Task<> EndCountdown();

    std::string _rewardAmount;
    std::string _currentTimer;
    bool _isHourly = false;
    bool _shouldCalculateAvailability = true;
    bool _shouldWatchAd = false;
    bool countdownEnding_ = false;
    bool wired_ = false;
    int countdownRefreshes_ = 0;
};

}  // namespace Velmora
