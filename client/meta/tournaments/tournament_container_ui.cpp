/*
 * Builds one tournament card and fills it from a tournament record. Create lays out the widgets
 * with empty texts and hides the ad button and the tutorial animation; Initialize then writes the
 * texts, chooses between the play and ad buttons and connects both to the caller's callbacks. The
 * record is kept, so the name checks can later tell which card a tutorial is about.
 */
#include "client/meta/tournaments/tournament_container_ui.hpp"

#include "client/meta/tournaments/entry_fee.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Every part of a card keeps a small margin inside its span.
void Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax) {
    UiFactory::Span(object, anchorMin, anchorMax, {8, 8}, {8, 8});
}

}  // namespace

// The left 65% of the card stacks title, players and prize from top to bottom; the right 35% has
// the fee above the button.
TournamentContainerUI& TournamentContainerUI::Create(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    // Raised above the screen's surface, so each card reads as one thing to tap.
    Image& panel =
        UiFactory::CreatePanel("TournamentCard", parent, theme.raised, theme.panelRadius);
    panel.SetGradientBottom(theme.panel);
    GameObject& card = panel.GetGameObject();
    card.AddComponent<LayoutElement>().SetPreferredSize(-1, 250);
    auto& ui = card.AddComponent<TournamentContainerUI>();

    ui._tournamentTitle = &UiFactory::CreateText("Title", card, "", 44, theme.text);
    Place(ui._tournamentTitle->GetGameObject(), {0, 0.6f}, {0.65f, 1});
    ui._tournamentPlayers = &UiFactory::CreateText("Players", card, "", 30, theme.mutedText);
    Place(ui._tournamentPlayers->GetGameObject(), {0, 0.35f}, {0.65f, 0.6f});
    ui._prizeBackground =
        &UiFactory::CreatePanel("PrizeBackground", card, theme.field, theme.smallRadius);
    Place(ui._prizeBackground->GetGameObject(), {0, 0}, {0.65f, 0.35f});
    // The prize text is a child of its background, so it moves and hides with it.
    ui._prize =
        &UiFactory::CreateText("Prize", ui._prizeBackground->GetGameObject(), "", 36, theme.accent);
    ui._entryFee = &UiFactory::CreateText("EntryFee", card, "", 36, theme.text);
    Place(ui._entryFee->GetGameObject(), {0.65f, 0.6f}, {1, 1});
    ui._playButton = &UiFactory::CreateButton("PlayButton", card, "Play", theme.success);
    Place(ui._playButton->GetGameObject(), {0.65f, 0.1f}, {1, 0.55f});
    ui._adButton = &UiFactory::CreateButton("AdButton", card, "Watch ad", theme.primary);
    // Takes exactly the play button's place, which works because Initialize shows one of the two.
    Place(ui._adButton->GetGameObject(), {0.65f, 0.1f}, {1, 0.55f});
    ui._adButton->GetGameObject().SetActive(false);
    ui._clickAnim = &UiFactory::CreateRect("ClickAnim", card);
    ui._clickAnim->SetActive(false);
    return ui;
}

// Call it once per card: listeners are added on each call, so a second call would make one tap
// fire twice. A null tournament is stored and leaves the card blank, with no listeners.
void TournamentContainerUI::Initialize(::Velmora::Ref<Tournament> tournamentData, Callback callback,
                                       Callback callbackAd) {
    _tournamentData = std::move(tournamentData);
    if (!_tournamentData) return;
    const Tournament& t = *_tournamentData;
    nbOfPlayers = t.max_places;
    if (_tournamentTitle) {
        // The tournament's name is a localisation key, not display text; an absent name is looked
        // up as an empty key.
        _tournamentTitle->SetText(Localization::Main().Get("Menu_General", t.name.value_or("")));
    }
    if (_tournamentPlayers) _tournamentPlayers->SetText(PlayersText(nbOfPlayers));

    // An advert entry swaps the play button for the ad button and hides the fee. For other entries
    // an absent fee text leaves the label as it was.
    if (EntryFee::IsAdsEntry(t)) {
        if (_entryFee) _entryFee->GetGameObject().SetActive(false);
        if (_playButton) _playButton->GetGameObject().SetActive(false);
        if (_adButton) _adButton->GetGameObject().SetActive(true);
    } else if (auto fee = EntryFee::CardEntryFeeText(t); fee && _entryFee) {
        _entryFee->SetText(*fee);
    }

    if (auto prize = EntryFee::CardPrizeText(t); prize && _prize) {
        _prize->SetText(*prize);
        // Index 1 is chosen for a premium reward and 0 for anything else. Create leaves _prizeType
        // empty, and the size check then keeps the plain panel.
        const std::size_t sprite = (t.reward_type && *t.reward_type == EntryFee::Premium) ? 1 : 0;
        if (_prizeBackground && sprite < _prizeType.size()) {
            _prizeBackground->SetSprite(_prizeType[sprite]);
        }
    }

    // Each listener captures its own reference by value, so a tap still has its tournament after
    // this call returns.
    const ::Velmora::Ref<Tournament> data = _tournamentData;
    if (_playButton) {
        _playButton->OnClick().AddListener([callback, data] {
            if (callback) callback(data);
        });
    }
    if (_adButton) {
        _adButton->OnClick().AddListener([callbackAd, data] {
            if (callbackAd) callbackAd(data);
        });
    }
}

// 1 gives "1 player"; 0 and 2 give "0 players" and "2 players".
std::string TournamentContainerUI::PlayersText(int players) {
    return std::to_string(players) + (players == 1 ? " player" : " players");
}

// Compares the raw key, not the translated title, so the language doesn't matter. A missing record
// or name gives false.
bool TournamentContainerUI::IsStarterBrawl() const {
    return _tournamentData && _tournamentData->name == "GAMES_TUTO_STARTERBRAWL";
}

bool TournamentContainerUI::IsCoinExchange() const {
    return _tournamentData && _tournamentData->name == "GAMES_TUTO_COINEXCHANGE";
}

// Shows the object Create left inactive; RemoveAnim hides it again.
void TournamentContainerUI::SetTutorialTrigger() {
    if (_clickAnim) _clickAnim->SetActive(true);
}

void TournamentContainerUI::RemoveAnim() {
    if (_clickAnim) _clickAnim->SetActive(false);
}

}  // namespace Velmora
