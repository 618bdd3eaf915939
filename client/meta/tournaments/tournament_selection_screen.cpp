/*
 * Shows the tournaments of one game and takes the player from a tapped card into a match. OpenFor
 * selects the game and switches to this screen, and DisplayScreen builds a card for each of its
 * templates. A play tap passes through the first-game and verification popups as needed, while a
 * watched advert goes past both; the two paths meet in OnValidatedTournament, which checks the
 * balance and asks the backend to join. The _joining flag lets one join run at a time.
 */
#include "client/meta/tournaments/tournament_selection_screen.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/shared/ad_dispenser.hpp"
#include "client/meta/shared/onboarding_starter.hpp"
#include "client/meta/tournaments/entry_fee.hpp"
#include "client/meta/tournaments/entry_fee_popup.hpp"
#include "client/meta/tournaments/first_game_popup.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_verification_popup.hpp"
#include "client/tutorials/engine/game_tutorial_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// A preference counts as held only when it is exactly 1; a key never written reads as 0, and an
// empty key is not looked up.
bool Holds1(const std::string& key) {
    return !key.empty() && PreferenceStore::Main().GetInt(key, 0) == 1;
}

// A horizontal band of the screen, in fractions of its height, inset at the sides; it stays
// inside the screen whatever the screen's height.
void PlaceBand(GameObject& object, float bottom, float top, float sideInset) {
    UiFactory::Span(object, {0, bottom}, {1, top}, {sideInset, 0}, {sideInset, 0});
}

// Each call with true needs a later call with false, or the waiting screen is never told to close.
void Waiting(bool shown) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(shown);
}

}  // namespace

// The screen goes under screens, but its popups are created on their own canvas, and the screen
// keeps pointers to them.
TournamentSelectionScreen& TournamentSelectionScreen::Create(GameObject& screens,
                                                             GameObject& popupCanvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("TournamentSelectionScreen", screens);
    auto& screen = root.AddComponent<TournamentSelectionScreen>();
    screen._gameLogo = &UiFactory::CreatePanel("GameLogo", root, theme.panel, theme.panelRadius);
    // Below the header's level badge.
    PlaceBand(screen._gameLogo->GetGameObject(), 0.82f, 0.925f, 40);
    // The game's logo at the band's left, its name beside it.
    GameObject& logo = UiFactory::CreateRect("Logo", screen._gameLogo->GetGameObject());
    UiFactory::Span(logo, {0.03f, 0.08f}, {0.25f, 0.92f});
    screen._gameLogoArt = &logo.AddComponent<SvgImage>();
    screen._gameTitle =
        &UiFactory::CreateText("GameTitle", screen._gameLogo->GetGameObject(), "", 72, theme.text);
    UiFactory::Span(screen._gameTitle->GetGameObject(), {0.25f, 0.0f}, {0.97f, 1.0f});
    screen._gameFlavor = &UiFactory::CreateText("GameFlavor", root, "", 36, theme.mutedText);
    PlaceBand(screen._gameFlavor->GetGameObject(), 0.755f, 0.815f, 40);
    ScrollView& list = UiFactory::CreateVerticalScrollView("Tournaments", root, 24);
    list.GetGameObject().GetComponent<RectTransform>()->SetStretch({30, 200}, {30, 440});
    // Without a content object the container stays null, and BuildCards then makes no cards.
    if (RectTransform* content = list.Content())
        screen._tournamentContainer = &content->GetGameObject();
    screen._adDispenser = &root.AddComponent<AdDispenser>();
    screen._adDispenser->_androidAdUnitID = "tournament-ads";
    screen._tournamentVerificationPopup = &TournamentVerificationPopup::Create(popupCanvas);
    screen._firstGamePopup = &FirstGamePopup::Create(popupCanvas);
    screen._entryFeePopup = &EntryFeePopup::Create(popupCanvas);
    screen._gameTutorialPopup = &GameTutorialPopup::Create(popupCanvas);
    screen._rulesButton = &UiFactory::CreateButton("RulesButton", root, "?", theme.primary);
    auto* rules = screen._rulesButton->GetGameObject().GetComponent<RectTransform>();
    // Both anchors are the same point, so the button doesn't stretch with the screen; its size
    // comes from the size delta, 110 by 110.
    rules->SetAnchors({0.9f, 0.78f}, {0.9f, 0.78f});
    rules->SetAnchoredPosition({0, 0});
    rules->SetSizeDelta({110, 110});
    screen._rulesButton->OnClick().AddListener([&screen] { screen.DisplayGameTutorial(); });
    return screen;
}

void TournamentSelectionScreen::Awake() {
    // Updates arriving while the screen is disabled are not handled here, but DisplayScreen
    // rebuilds the cards anyway.
    SubscribeWhileEnabled<GameEvent::OnAccountTemplatesUpdated>(
        this, &TournamentSelectionScreen::ResetTemplates);
}

// Sets the heading only; the cards wait for BuildCards. A null game clears the selection but
// leaves the old heading texts in place.
void TournamentSelectionScreen::Initialize(std::shared_ptr<GameSO> gameData) {
    ScreenBase::Initialize();
    _selectedGame = std::move(gameData);
    if (!_selectedGame) return;
    if (_gameTitle) _gameTitle->SetText(_selectedGame->GameName());
    if (_gameLogoArt) _gameLogoArt->SetArtName(_selectedGame->Logo());
    if (_gameFlavor) {
        _gameFlavor->SetText(
            Localization::Main().Get("Menu_General", _selectedGame->GameFlavorText()));
    }
}

void TournamentSelectionScreen::OpenFor(const GameSO* game) {
    // The caller has a raw pointer, but the screen shares ownership of its game, so the owning
    // pointer is looked up in the session's list. A game not found there, or no session, leaves
    // the current screen as it is.
    std::shared_ptr<GameSO> shared;
    if (SessionManager* session = SessionManager::Instance()) {
        for (const auto& candidate : session->AvailableGames()) {
            if (candidate.get() == game) shared = candidate;
        }
    }
    if (!shared) return;
    // The game is set before the screen changes, so the cards are built for the new game and not
    // the previous one.
    Initialize(shared);
    if (ScreenController* controller = ScreenController::Instance()) controller->ChangeScreen(this);
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::None);
}

void TournamentSelectionScreen::DisplayGameTutorial() {
    if (_gameTutorialPopup) _gameTutorialPopup->Show(_selectedGame.get());
}

void TournamentSelectionScreen::DisplayScreen() {
    // Cards come first because both tutorial checks search the list of displayed cards.
    BuildCards();
    ScreenBase::DisplayScreen();
    CheckCoinExchangeTutorial();
    CheckStarterBrawlTutorial();
}

void TournamentSelectionScreen::ResetTemplates() {
    BuildCards();
}

void TournamentSelectionScreen::BuildCards() {
    // Old cards are destroyed and forgotten before the checks below, so a missing game or session
    // leaves an empty list and no pointers to destroyed cards.
    for (TournamentContainerUI* card : _displayedTournaments) World::Destroy(card->GetGameObject());
    _displayedTournaments.clear();
    SessionManager* session = SessionManager::Instance();
    if (!_selectedGame || !session || !session->Games() || !_tournamentContainer) return;
    for (const auto& game : *session->Games()) {
        // The backend's game is matched to the selected one by id. A match without templates is
        // passed over and the search goes on.
        if (!game || game->game_id != _selectedGame->IDGame() || !game->templates) continue;
        for (const auto& tournament : *game->templates) {
            if (!tournament) continue;
            TournamentContainerUI& card = TournamentContainerUI::Create(*_tournamentContainer);
            // A play tap starts the popup checks in OnSelectedTournament; an ad tap goes to
            // OnRequestAd.
            card.Initialize(
                tournament,
                [this](const ::Velmora::Ref<Tournament>& t) { OnSelectedTournament(t); },
                [this](const ::Velmora::Ref<Tournament>& t) { OnRequestAd(t); });
            _displayedTournaments.push_back(&card);
        }
        // One matching game is enough; going on could list the cards twice if the id appeared
        // again.
        break;
    }
}

void TournamentSelectionScreen::StartOnboardingTutorial(GameObject* tutorial) {
    OnboardingStarter::Start(_appTutorial, tutorial);
}

// Takes the check as a pointer to a member function, so both tutorials share one search. An empty
// list gives false.
bool TournamentSelectionScreen::ListsCard(bool (TournamentContainerUI::*is)() const) const {
    for (TournamentContainerUI* card : _displayedTournaments) {
        if ((card->*is)()) return true;
    }
    return false;
}

// Starts only after the app and reward tutorials are done, while this one is not, and when its
// card is actually in the list.
void TournamentSelectionScreen::CheckCoinExchangeTutorial() {
    if (Holds1(GlobalVariables::AppTutorialCompletedKey) &&
        Holds1(GlobalVariables::RewardTutorialCompletedKey) && !Holds1(CoinExchangeCompletedKey) &&
        ListsCard(&TournamentContainerUI::IsCoinExchange)) {
        StartOnboardingTutorial(_coinExchangeTutorial);
    }
}

void TournamentSelectionScreen::CheckStarterBrawlTutorial() {
    // The coin exchange tutorial must be complete here, the opposite of the condition above, which
    // puts the two tutorials in sequence.
    if (!Holds1(GlobalVariables::AppTutorialCompletedKey) ||
        !Holds1(GlobalVariables::RewardTutorialCompletedKey) || !Holds1(CoinExchangeCompletedKey) ||
        Holds1(StarterBrawlCompletedKey)) {
        return;
    }
    if (ListsCard(&TournamentContainerUI::IsStarterBrawl))
        StartOnboardingTutorial(_starterBrawlTutorial);
}

void TournamentSelectionScreen::OnSelectedTournament(const ::Velmora::Ref<Tournament>& t) {
    if (!t) return;
    // The first cash entry is confirmed in a popup whose callback calls this method again. The
    // second pass gets beyond this test only if FirstPopupKey holds 1 by then; otherwise the popup
    // is shown again.
    if (t->is_entry_cash && !Holds1(GlobalVariables::FirstPopupKey) && _firstGamePopup) {
        _firstGamePopup->Show(
            t, [this](const ::Velmora::Ref<Tournament>& again) { OnSelectedTournament(again); });
        return;
    }
    // Hiding the verification popup skips the question, not the payment: false keeps the balance
    // check on.
    if (Holds1(GlobalVariables::HideTournamentPopupKey) || !_tournamentVerificationPopup) {
        StartValidatedTournament(t, false);
        return;
    }
    // The flag the popup hands back decides whether the balance check is skipped.
    _tournamentVerificationPopup->Show(t, _selectedGame.get(),
                                       [this](const ::Velmora::Ref<Tournament>& chosen, bool skip) {
                                           StartValidatedTournament(chosen, skip);
                                       });
}

void TournamentSelectionScreen::StartValidatedTournament(
    const ::Velmora::Ref<Tournament>& tournament, bool skipCurrencyCheck) {
    StartCoroutine(OnValidatedTournament(tournament, skipCurrencyCheck));
}

// The tournament is taken by value because the coroutine is suspended during the join, when the
// caller's reference may no longer be valid.
Task<> TournamentSelectionScreen::OnValidatedTournament(::Velmora::Ref<Tournament> t,
                                                        bool skipCurrencyCheck) {
    // Drops a second tap while a join is running. No co_await lies between this test and setting
    // the flag, so two calls can't both get through.
    if (!t || !_selectedGame || _joining) co_return;
    const ::Velmora::Ref<Account> account = AccountManager::Instance().CurrentAccount;
    // Having no account counts as not covering the fee. With an entry price of 5, a paying balance
    // of 5 goes on and 4.5 opens the entry fee popup.
    if (!skipCurrencyCheck && (!account || !EntryFee::BalanceCoversFee(*t, *account))) {
        if (_entryFeePopup) {
            // The popup's answer comes back through the same path; with its flag true, the second
            // pass leaves out the balance check.
            _entryFeePopup->Show(t, [this](const ::Velmora::Ref<Tournament>& paid, bool skip) {
                StartValidatedTournament(paid, skip);
            });
        }
        co_return;
    }
    _joining = true;
    Waiting(true);
    SessionManager* session = SessionManager::Instance();
    // Remembered before it is overwritten below, so a refused join can put it back.
    const bool tutorialBefore = session && session->IsInTutorial();
    // A game whose tutorial is not built plays a real match: a tutorial state would leave it
    // without a clock or a score.
    if (session) session->SetTutorialState(FirstMatchRoad::IsGameTutorialPending(*_selectedGame));

    // A local copy, since _selectedGame can change while the reply is awaited; the match must get
    // the game it was requested for. The account can be null here only when the balance check was
    // skipped, and id 0 is then sent.
    const std::shared_ptr<GameSO> game = _selectedGame;
    ::Velmora::Ref<JoinMatch> reply = co_await DAOMatches::Instance().JoinMatch(
        account ? account->id : 0, game->IDGame(), t->id_template, skipCurrencyCheck);
    // A missing reply, state or match is handled as a refusal.
    if (reply && reply->state && reply->match) {
        // Game and tournament are attached before the session and the load event are told of the
        // match, so both find it complete.
        reply->match->gameData = game;
        reply->match->tournament = t;
        if (session) session->JoinMatch(reply);
        // Spawned, not awaited, so loading the game doesn't wait for the account to refresh.
        Scheduler::Main().Spawn(AccountManager::Instance().UpdateAccount(true));
        EventManager::Get<GameEvent::OnLoadGame>().Invoke(game.get(), true);
    } else {
        // A refused join leaves the player where they were, tutorial state included.
        if (session) session->SetTutorialState(tutorialBefore);
        // The error popup shows the backend's own message, so a refusal without one opens no
        // popup.
        if (reply && reply->message && InformationPopup::Instance()) {
            InformationPopup::Instance()->DisplayError(*reply->message);
        }
    }
    // Success and refusal both end here. An early exit added after _joining is set must also do
    // these two steps, or later joins would be dropped.
    Waiting(false);
    _joining = false;
}

void TournamentSelectionScreen::OnRequestAd(const ::Velmora::Ref<Tournament>& t) {
    // The ad callback takes no arguments, so the tournament is kept here until the advert ends. A
    // newer request replaces it.
    _savedAdTournament = t;
    if (_adDispenser) _adDispenser->InitializeRewardedAds([this] { OnAdWatched(); });
}

void TournamentSelectionScreen::OnAdWatched() {
    // True because the advert stands in for the fee, so the balance isn't checked. This path also
    // goes past the first-game and verification popups.
    StartValidatedTournament(_savedAdTournament, true);
}

}  // namespace Velmora
