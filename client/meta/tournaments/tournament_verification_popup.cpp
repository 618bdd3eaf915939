#include "client/meta/tournaments/tournament_verification_popup.hpp"

#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/meta/tournaments/entry_fee.hpp"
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

TournamentVerificationPopup& TournamentVerificationPopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("TournamentVerificationPopup", canvas);
    auto& popup = root.AddComponent<TournamentVerificationPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({60, 520}, {60, 520});
    w.AddComponent<VerticalLayoutGroup>();
    popup._tournamentTitle = &UiFactory::CreateText("Title", w, "", 52, theme.text);
    popup._tournamentPlayers = &UiFactory::CreateText("Players", w, "", 34, theme.mutedText);
    popup._entryFee = &UiFactory::CreateText("EntryFee", w, "", 40, theme.text);
    popup._prize = &UiFactory::CreateText("Prize", w, "", 40, theme.accent);
    popup._hidePopupSetting = &UiFactory::CreateToggle("HidePopup", w, "Do not show again", false);
    popup._confirmButton = &UiFactory::CreateButton("Confirm", w, "Play", theme.success);
    Button& close = UiFactory::CreateButton("Close", w, "Cancel", theme.danger);
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.ValidateTournament(); });
    root.SetActive(false);
    return popup;
}

void TournamentVerificationPopup::Show(::Velmora::Ref<Tournament> selectedTournament,
                                       const GameSO* selectedGame, Callback callback) {
    _selectedTournament = std::move(selectedTournament);
    _callback = std::move(callback);
    (void)selectedGame;  // the logo is a layout sprite; the name stands in the title row
    if (_selectedTournament) {
        const Tournament& t = *_selectedTournament;
        nbOfPlayers = t.max_places;
        if (_tournamentTitle) {
            _tournamentTitle->SetText(
                Localization::Main().Get("Menu_General", t.name.value_or("")));
        }
        if (_tournamentPlayers)
            _tournamentPlayers->SetText(std::to_string(nbOfPlayers) + " players");
        if (auto fee = EntryFee::ConfirmationEntryFeeText(t); fee && _entryFee)
            _entryFee->SetText(*fee);
        if (auto prize = EntryFee::ConfirmationPrizeText(t); prize && _prize)
            _prize->SetText(*prize);
    }
    Popup::Show();
}

void TournamentVerificationPopup::ValidateTournament() {
    if (_hidePopupSetting && _hidePopupSetting->IsOn()) {
        PreferenceStore::Main().SetInt(GlobalVariables::HideTournamentPopupKey, 1);
        PreferenceStore::Main().Save();
    }
    if (_callback) _callback(_selectedTournament, false);
    Hide();
}

}  // namespace Velmora
