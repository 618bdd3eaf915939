#pragma once

#include <functional>
#include <string>

#include "client/backend/records/game.hpp"
#include "client/ui/popup.hpp"
#include "engine/services/ads/rewarded_ad_requester.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

// Shown when the balance does not cover a fee: a rewarded ad pays the entry instead where
// the backend takes one (otherwise only the shop is offered).
class EntryFeePopup : public Popup {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Tournament>&, bool)>;

    Engine::Button* _watchAdButton = nullptr;
    Engine::Button* _shopButton = nullptr;
    std::string _adUnitID = "3f9a0c7e5b1d8e24";

    static EntryFeePopup& Create(Engine::GameObject& canvas);

    void Show(::Velmora::Ref<Tournament> selectedTournament, Callback adCallback);
    // The watch-ad button.
    void InitializeRewardedAds();
    void LoadRewardedAd() { requester_.LoadRewardedAd(); }
    // Leaving the popup gives up its ad request: an ad finishing later never joins.
    void Hide() override;

    const Engine::RewardedAdRequester& Requester() const { return requester_; }

  protected:
    void OnHidden() override;

  private:
    void OnRewarded();

    ::Velmora::Ref<Tournament> _selectedTournament;
    Callback _adCallback;
    Engine::RewardedAdRequester requester_;
};

}  // namespace Velmora
