/*
 * Holds back a tournament until the player ticks a toggle and confirms, then records the consent
 * and passes the tournament on. Create wires the toggle to SetToggle and the button to
 * SetVerification, and Show resets both so that each opening starts unticked. The consent is kept
 * in the preference store, where the selection screen reads it to decide whether this popup is
 * needed.
 */
#include "client/meta/tournaments/first_game_popup.hpp"

#include "client/core/session/global_variables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

FirstGamePopup& FirstGamePopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("FirstGamePopup", canvas);
    auto& popup = root.AddComponent<FirstGamePopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    window.GetGameObject().GetComponent<RectTransform>()->SetStretch({60, 600}, {60, 600});
    auto& column = window.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column.SetControlChildCrossSize(true);
    column.SetPadding({60, 60, 50, 50});
    column.SetSpacing(30);
    Engine::Text& text = UiFactory::CreateText(
        "Text", window.GetGameObject(),
        "This tournament is paid with real money. Please confirm you understand before playing.",
        38, theme.text);
    text.SetWrap(true);
    text.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 260);
    popup._verificationToggle =
        &UiFactory::CreateToggle("Toggle", window.GetGameObject(), "I understand", false);
    popup._verificationToggle->GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(-1,
                                                                                              100);
    popup._verificationButton =
        &UiFactory::CreateButton("Confirm", window.GetGameObject(), "Confirm", theme.success);
    popup._verificationButton->GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(-1,
                                                                                              120);
    popup.SetElementToAnimate(&window.GetGameObject());
    popup.SetBackgroundToFade(&shade);
    // The toggle gates the button: its new value decides whether a click on the button below is
    // accepted.
    popup._verificationToggle->OnValueChanged().AddListener(
        [&popup](bool on) { popup.SetToggle(on); });
    popup._verificationButton->OnClick().AddListener([&popup] { popup.SetVerification(); });
    root.SetActive(false);
    return popup;
}

void FirstGamePopup::Show(::Velmora::Ref<Tournament> selectedTournament, Callback callback) {
    _selectedTournament = std::move(selectedTournament);
    _callback = std::move(callback);
    // Reset without notifying, because SetToggle(false) follows anyway. The direct call also
    // covers a toggle that was already off, for which no change would be reported.
    if (_verificationToggle) _verificationToggle->SetIsOnWithoutNotify(false);
    SetToggle(false);
    Popup::Show();
}

void FirstGamePopup::SetToggle(bool state) {
    if (_verificationButton) _verificationButton->SetInteractable(state);
    // Full opacity while the toggle is on and half while it is off, matching whether the button
    // accepts clicks.
    _verificationButtonAlpha = state ? 1.0f : 0.5f;
}

void FirstGamePopup::SetVerification() {
    // The flag is written before the callback runs, because the selection screen's callback calls
    // OnSelectedTournament again and that tests this key. Were it still unset, this popup would be
    // shown again and the player would not get on to the next step.
    PreferenceStore::Main().SetInt(GlobalVariables::FirstPopupKey, 1);
    PreferenceStore::Main().Save();
    if (_callback) _callback(_selectedTournament);
    // Hidden last, so the callback may already have opened the next popup by the time this one
    // closes.
    Hide();
}

}  // namespace Velmora
