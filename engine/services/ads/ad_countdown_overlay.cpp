/*
 * Builds a hidden panel with a countdown and a close button, then registers itself with the ad
 * network, which drives it through Open, Countdown and Close. Clicks travel the other way, to the
 * network's CloseAd. The panel's active flag is the open state, and the network pointer is dropped
 * on destruction.
 */
#include "engine/services/ads/ad_countdown_overlay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Engine {

AdCountdownOverlay& AdCountdownOverlay::Create(SimulatedAdNetwork& network, int sortingOrder) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& canvas = UiFactory::CreateCanvas("AdOverlay", sortingOrder);
    auto& overlay = canvas.AddComponent<AdCountdownOverlay>();
    overlay.network_ = &network;
    Image& panel = UiFactory::CreateImage("Panel", canvas, theme.field);
    overlay.panel_ = &panel.GetGameObject();
    UiFactory::CreateText("Title", *overlay.panel_, "Advertisement", 64, theme.text)
        .GetGameObject()
        .GetComponent<RectTransform>()
        ->SetStretch({40, 1200}, {40, 500});
    overlay.countdown_ =
        &UiFactory::CreateText("Countdown", *overlay.panel_, "", 160, theme.accent);
    overlay.close_ = &UiFactory::CreateButton("Close", *overlay.panel_, "Close", theme.danger);
    overlay.close_->GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0}, {500, 120},
                                                                            {0, 200});
    // A click only tells the network; the panel stays up until Close() runs. After OnDestroy the
    // pointer is null and a click does nothing.
    overlay.close_->OnClick().AddListener([&overlay] {
        if (overlay.network_) overlay.network_->CloseAd();
    });
    // Only the panel is switched off, so the canvas holding this component stays active between
    // adverts.
    overlay.panel_->SetActive(false);
    network.SetOverlay(&overlay);
    return overlay;
}

void AdCountdownOverlay::Open(const AdInfo& ad, int seconds) {
    Log::Info("ad " + ad.adUnitId + ": " + std::to_string(seconds) + " s");
    if (panel_) panel_->SetActive(true);
    // Writes the starting number at once, so a second advert of 5 seconds opens on "5" and not on
    // the last number of the one before.
    Countdown(seconds);
}

void AdCountdownOverlay::Countdown(int secondsLeft) {
    if (countdown_) countdown_->SetText(std::to_string(secondsLeft));
}

void AdCountdownOverlay::Close() {
    if (panel_) panel_->SetActive(false);
}

bool AdCountdownOverlay::IsOpen() const {
    return panel_ && panel_->ActiveSelf();
}

void AdCountdownOverlay::OnDestroy() {
    // A network that is no longer the current one may be gone already.
    if (network_ && RewardedAds::Current() == network_) network_->SetOverlay(nullptr);
    network_ = nullptr;
}

}  // namespace Velmora::Engine
