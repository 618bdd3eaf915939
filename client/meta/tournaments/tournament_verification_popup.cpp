/*
 * Builds the confirmation window in code, fills it for one tournament and hands that tournament to
 * the opener's callback when the player confirms. Create makes one inactive instance that Show
 * then reuses for each tournament. Show has to come before ValidateTournament, since it stores the
 * tournament and the callback that the Play button passes on. The "Do not show again" choice is
 * written to the preferences only on confirming.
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
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// A row of the popup's column, at its own height across the window's width.
template <class Widget>
Widget& Row(Widget& widget, float height) {
    // The template keyword is required: the type of GetGameObject() depends on Widget, and without
    // it the compiler would read the < after AddComponent as a comparison.
    widget.GetGameObject().template AddComponent<LayoutElement>().SetPreferredSize(-1, height);
    return widget;
}

// For rows whose children are placed by hand, such as the two buttons; Row is for a widget that
// fills its row by itself.
GameObject& RowRect(const std::string& name, GameObject& column, float height) {
    GameObject& row = UiFactory::CreateRect(name, column);
    row.AddComponent<LayoutElement>().SetPreferredSize(-1, height);
    return row;
}

// A recessed strip of the column: a caption on the left, its amount (with its currency's
// icon) on the right.
Engine::Text& AmountRow(GameObject& column, const std::string& name, const std::string& caption,
                        Color amountColour, GameObject*& row) {
    const UiTheme& theme = UiFactory::Theme();
    Image& strip =
        Row(UiFactory::CreatePanel(name + "Row", column, theme.field, theme.cornerRadius), 100);
    // Handed back through the reference so that ShowAmount can later hide the whole strip, caption
    // included, and not just the amount.
    row = &strip.GetGameObject();
    Engine::Text& label = UiFactory::CreateText("Caption", *row, caption, 36, theme.mutedText);
    label.SetAlignment(TextAlign::Left);
    UiFactory::Span(label.GetGameObject(), {0, 0}, {0.5f, 1}, {32, 0});
    Engine::Text& amount = UiFactory::CreateText(name, *row, "", 44, amountColour);
    amount.SetAlignment(TextAlign::Right);
    amount.SetBold(true);
    // The amount starts at 0.4 of the width while the caption ends at 0.5. The shared tenth leaves
    // room for long amounts, and the opposite alignments keep short texts apart.
    UiFactory::Span(amount.GetGameObject(), {0.4f, 0}, {1, 1}, {0, 0}, {32, 0});
    return amount;
}

}  // namespace

TournamentVerificationPopup& TournamentVerificationPopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("TournamentVerificationPopup", canvas);
    // The component goes on the root first, so the parts built below can be stored in its fields
    // as they are made.
    auto& popup = root.AddComponent<TournamentVerificationPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    // The window moves as one: its drop shadow, then the raised surface with the column.
    GameObject& w = UiFactory::CreateRect("Window", root);
    // Tall enough for every row; a tournament without a fee or a prize keeps its rows centred.
    UiFactory::Span(w, {0, 0.5f}, {1, 0.5f}, {60, -470}, {60, -470});
    const ShadowStyle& shadow = theme.overlayShadow;
    Image& drop = UiFactory::CreatePanel("Shadow", w, Color::Black().WithAlpha(shadow.opacity),
                                         theme.panelRadius);
    // Opposite insets move the shadow without resizing it: an offset of (4, 12) gives 4 on the
    // left, -4 on the right, -12 at the bottom and 12 at the top, so it lies to the right and
    // lower.
    UiFactory::Span(drop.GetGameObject(), {0, 0}, {1, 1}, {shadow.offset.x, -shadow.offset.y},
                    {-shadow.offset.x, shadow.offset.y});
    Image& surface = UiFactory::CreatePanel("Surface", w, theme.panel, theme.panelRadius);
    surface.SetOutline(theme.highlight, 2);
    GameObject& panel = surface.GetGameObject();
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.SetControlChildCrossSize(true);
    column.SetPadding({48, 48, 48, 48});
    // With both strips shown there are seven rows and six gaps: 144 of spacing, 96 of vertical
    // padding and 478 of fixed rows make 718, plus twice controlHeight. A new row or a larger
    // controlHeight has to fit the window's height of 940 as well.
    column.SetSpacing(24);
    column.SetChildAlignment(ChildAlignment::MiddleCenter);
    GameObject& header = RowRect("Header", panel, 150);
    GameObject& logo = UiFactory::CreateRect("Logo", header);
    logo.GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {150, 150});
    popup._gameLogoArt = &logo.AddComponent<SvgImage>();
    popup._tournamentTitle = &Row(UiFactory::CreateText("Title", panel, "", 64, theme.text), 80);
    popup._tournamentTitle->SetBold(true);
    popup._tournamentPlayers =
        &Row(UiFactory::CreateText("Players", panel, "", 36, theme.mutedText), 48);
    // The call sets two fields: the returned amount text and, through the last argument, the strip
    // that holds it.
    popup._entryFee = &AmountRow(panel, "EntryFee", "Entry fee", theme.text, popup._entryFeeRow);
    popup._prize = &AmountRow(panel, "Prize", "First prize", theme.accent, popup._prizeRow);
    GameObject& hideRow = RowRect("HidePopupRow", panel, theme.controlHeight);
    popup._hidePopupSetting =
        &UiFactory::CreateToggle("HidePopup", hideRow, "Do not show again", false);
    UiFactory::Span(popup._hidePopupSetting->GetGameObject(), {0, 0}, {1, 1}, {32, 0}, {16, 0});
    // The toggle makes its own label, so it has to be looked up; if none is found, the toggle
    // keeps its default look.
    if (auto* label =
            popup._hidePopupSetting->GetGameObject().GetComponentInChildren<Engine::Text>())
        label->SetFontSize(36);
    GameObject& buttons = RowRect("Buttons", panel, theme.controlHeight);
    Button& close = UiFactory::CreateButton("Close", buttons, "Cancel", theme.secondaryButton.fill);
    UiFactory::Span(close.GetGameObject(), {0, 0}, {0.4f, 1});
    popup._confirmButton = &UiFactory::CreateButton("Confirm", buttons, "Play", theme.success);
    // Cancel ends at 0.4 and Play starts at 0.44, leaving a gap of 4% of the row.
    UiFactory::Span(popup._confirmButton->GetGameObject(), {0.44f, 0}, {1, 1});
    // Cancel gets no listener of its own here, so leaving this way neither runs ValidateTournament
    // nor saves the toggle.
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    // popup refers to the component on root, not to a local object, so the captured reference
    // still holds after Create returns. It lasts as long as that component does.
    popup._confirmButton->OnClick().AddListener([&popup] { popup.ValidateTournament(); });
    root.SetActive(false);
    return popup;
}

// Takes the tournament and the callback by value and moves them into the fields, because they are
// needed again when Play is pressed. The texts are set before the base class shows the window.
void TournamentVerificationPopup::Show(::Velmora::Ref<Tournament> selectedTournament,
                                       const GameSO* selectedGame, Callback callback) {
    _selectedTournament = std::move(selectedTournament);
    _callback = std::move(callback);
    if (_gameLogoArt) _gameLogoArt->SetArtName(selectedGame ? selectedGame->SmallLogo() : "");
    if (_selectedTournament) {
        const Tournament& t = *_selectedTournament;
        nbOfPlayers = t.max_places;
        if (_tournamentTitle) {
            // The tournament's name serves as a key into the "Menu_General" table, not as the text
            // to display.
            _tournamentTitle->SetText(
                Localization::Main().Get("Menu_General", t.name.value_or("")));
        }
        if (_tournamentPlayers)
            _tournamentPlayers->SetText(TournamentContainerUI::PlayersText(nbOfPlayers));
        // The popup is reused: a tournament without a fee or a prize shows none, never the
        // previous one's.
        ShowAmount(_entryFee, _entryFeeRow, EntryFee::ConfirmationEntryFeeText(t).value_or(""));
        ShowAmount(_prize, _prizeRow, EntryFee::ConfirmationPrizeText(t).value_or(""));
    }
    Popup::Show();
}

// An empty text is the sign for "no such amount" and hides the strip; any other text shows it
// again, which matters after a tournament that had none.
void TournamentVerificationPopup::ShowAmount(Engine::Text* amount, Engine::GameObject* row,
                                             const std::string& text) {
    if (amount) amount->SetText(text);
    if (row) row->SetActive(!text.empty());
}

// Saves the preference first, then calls back, then hides. Hide comes last, so a callback that
// shows this same popup again would see it hidden straight after.
void TournamentVerificationPopup::ValidateTournament() {
    if (_hidePopupSetting && _hidePopupSetting->IsOn()) {
        PreferenceStore::Main().SetInt(GlobalVariables::HideTournamentPopupKey, 1);
        PreferenceStore::Main().Save();
    }
    // The callback receives a reference to this popup's own field, which the next Show overwrites,
    // so it must copy the Ref to keep it. In TournamentSelectionScreen::OnValidatedTournament the
    // matching flag is skipCurrencyCheck, and false leaves that check on.
    if (_callback) _callback(_selectedTournament, false);
    Hide();
}

}  // namespace Velmora
