/*
 * Builds a confirmation popup in code and fills it anew for each tournament shown. Create makes
 * the widgets once and leaves the popup inactive; Show then stores the tournament and the caller's
 * callback, rewrites the texts and opens the popup. Confirm leads to ValidateTournament, which may
 * store the wish not to be asked again, hands the stored tournament to the callback and hides the
 * popup. Cancel is registered as an exit button only, so nothing here runs the callback for it.
 */
#include "client/meta/tournaments/tournament_verification_popup.hpp"

#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/meta/tournaments/entry_fee.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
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

namespace {

// A row of the popup's column, at its own height across the window's width.
template <class Widget>
Widget& Row(Widget& widget, float height) {
    // Only the height is set here; the width comes from the column, which controls its children's
    // cross size.
    widget.GetGameObject().template AddComponent<LayoutElement>().SetPreferredSize(-1, height);
    return widget;
}

}  // namespace

// The seven rows take 600 units of height (80 + 50 + 70 + 70 + 90 + 120 + 120) and the six gaps of
// 24 add 144, so a new row must fit in what the window has left beside those 744.
TournamentVerificationPopup& TournamentVerificationPopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("TournamentVerificationPopup", canvas);
    auto& popup = root.AddComponent<TournamentVerificationPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({60, 520}, {60, 520});
    auto& column = w.AddComponent<VerticalLayoutGroup>();
    column.SetControlChildCrossSize(true);
    column.SetPadding({60, 60, 50, 50});
    column.SetSpacing(24);
    popup._tournamentTitle = &Row(UiFactory::CreateText("Title", w, "", 56, theme.text), 80);
    popup._tournamentPlayers =
        &Row(UiFactory::CreateText("Players", w, "", 34, theme.mutedText), 50);
    popup._entryFee = &Row(UiFactory::CreateText("EntryFee", w, "", 44, theme.text), 70);
    popup._prize = &Row(UiFactory::CreateText("Prize", w, "", 44, theme.accent), 70);
    popup._hidePopupSetting =
        &Row(UiFactory::CreateToggle("HidePopup", w, "Do not show again", false), 90);
    popup._confirmButton = &Row(UiFactory::CreateButton("Confirm", w, "Play", theme.success), 120);
    Button& close = Row(UiFactory::CreateButton("Close", w, "Cancel", theme.danger), 120);
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    // The button is a child of the popup's own object, so the captured reference stays valid for
    // as long as the button can be clicked.
    popup._confirmButton->OnClick().AddListener([&popup] { popup.ValidateTournament(); });
    root.SetActive(false);
    return popup;
}

void TournamentVerificationPopup::Show(::Velmora::Ref<Tournament> selectedTournament,
                                       const GameSO* selectedGame, Callback callback) {
    _selectedTournament = std::move(selectedTournament);
    _callback = std::move(callback);
    (void)selectedGame;  // the logo is a layout sprite; the name stands in the title row
    // With a null tournament the rows keep their earlier texts, and the popup still opens.
    if (_selectedTournament) {
        const Tournament& t = *_selectedTournament;
        nbOfPlayers = t.max_places;
        if (_tournamentTitle) {
            _tournamentTitle->SetText(
                Localization::Main().Get("Menu_General", t.name.value_or("")));
        }
        if (_tournamentPlayers)
            _tournamentPlayers->SetText(TournamentContainerUI::PlayersText(nbOfPlayers));
        // The popup is reused: a tournament without a fee or a prize shows none, never the
        // previous one's.
        if (_entryFee) _entryFee->SetText(EntryFee::ConfirmationEntryFeeText(t).value_or(""));
        if (_prize) _prize->SetText(EntryFee::ConfirmationPrizeText(t).value_or(""));
    }
    Popup::Show();
}

// The preference is only ever switched on here: an unticked box leaves the stored value as it was.
// Show does not read the key, so a caller that wants to skip the popup has to check it first.
void TournamentVerificationPopup::ValidateTournament() {
    if (_hidePopupSetting && _hidePopupSetting->IsOn()) {
        PreferenceStore::Main().SetInt(GlobalVariables::HideTournamentPopupKey, 1);
        PreferenceStore::Main().Save();
    }
    // The callback runs before Hide, so a callback that shows this same popup again would see it
    // hidden right after.
    if (_callback) _callback(_selectedTournament, false);
    Hide();
}

}  // namespace Velmora
