/*
 * Offers a rewarded ad or the shop when a fee is not covered, and reports a completed ad to the
 * caller as a paid entry. Create builds the widgets and leaves them inactive, Show stores the
 * tournament and the callback, InitializeRewardedAds starts the request, and OnRewarded closes the
 * popup before calling back with true. A request belongs to the open popup, so Hide cancels it and
 * stops listening.
 */
#include "client/meta/tournaments/entry_fee_popup.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/meta/tournaments/entry_fee.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

EntryFeePopup& EntryFeePopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("EntryFeePopup", canvas);
    auto& popup = root.AddComponent<EntryFeePopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({60, 600}, {60, 600});
    auto& column = w.AddComponent<VerticalLayoutGroup>();
    column.SetControlChildCrossSize(true);
    column.SetPadding({60, 60, 50, 50});
    column.SetSpacing(24);
    Engine::Text& text =
        UiFactory::CreateText("Text", w, "Not enough money for this entry fee.", 40, theme.text);
    text.SetWrap(true);
    text.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 200);
    popup._watchAdButton = &UiFactory::CreateButton("WatchAd", w, "Watch an ad", theme.primary);
    popup._shopButton = &UiFactory::CreateButton("Shop", w, "Shop", theme.accent);
    Button& close = UiFactory::CreateButton("Close", w, "Close", theme.danger);
    for (Button* button : {popup._watchAdButton, popup._shopButton, &close})
        button->GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 120);
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    // The button sits under the popup's own root object, so the handler refers to the popup it was
    // built with.
    popup._watchAdButton->OnClick().AddListener([&popup] { popup.InitializeRewardedAds(); });
    root.SetActive(false);
    return popup;
}

void EntryFeePopup::Show(::Velmora::Ref<Tournament> selectedTournament, Callback adCallback) {
    if (_shopButton) _shopButton->GetGameObject().SetActive(true);
    if (_watchAdButton) {
        // A null tournament hides the button as well; it is tested first so that it is never
        // dereferenced.
        const bool advertPays = selectedTournament && EntryFee::CanPayByAdvert(*selectedTournament);
        _watchAdButton->GetGameObject().SetActive(advertPays);
    }
    _selectedTournament = std::move(selectedTournament);
    _adCallback = std::move(adCallback);
    // A request left over from an earlier showing would otherwise reward the tournament stored
    // just above.
    requester_.Cancel();
    Popup::Show();
}

void EntryFeePopup::InitializeRewardedAds() {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
    // The unit id and both handlers must be in place before Request; they are set on each click
    // because Create and Show do not configure the requester.
    requester_.SetAdUnitId(_adUnitID);
    requester_.SetOnShowing(
        [] { EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false); });
    requester_.SetOnRewarded([this] { OnRewarded(); });
    requester_.Attach();
    requester_.Request();
}

void EntryFeePopup::OnRewarded() {
    // Both are copied first, because a callback that called Show again would replace the members
    // while it is still running.
    auto callback = _adCallback;
    auto tournament = _selectedTournament;
    Hide();
    if (callback) callback(tournament, true);
}

void EntryFeePopup::Hide() {
    // Tested before Cancel, while the request can still tell whether an ad is being waited for.
    // Without this, leaving early would keep the waiting screen up.
    if (requester_.IsPending() && !requester_.AdSeen()) {
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
    }
    requester_.Cancel();
    requester_.Detach();
    Popup::Hide();
}

void EntryFeePopup::OnHidden() {
    requester_.Detach();
}

}  // namespace Velmora
