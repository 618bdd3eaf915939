/*
 * Shows the account's matches in three groups, with a button that collects all open rewards at
 * once. Opening the screen draws the list the session already holds, then asks the backend for a
 * newer one, and OnAccountMatchesUpdated makes the rows be rebuilt. Two flags keep repeated
 * openings from drawing the rows or requesting the rewards again, and ReloadMatchDisplay clears
 * them to force a rebuild. A tapped row opens the leaderboard popup, which does the redeeming for
 * a single match.
 */
#include "client/meta/results/results_screen.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/match_requests.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/meta/results/match_redemption.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/ui/information_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

void Waiting(bool shown) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(shown);
}

// Gives 0 when there is no current account, so the requests below are still sent, with that id.
int AccountId() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    return account ? account->id : 0;
}

// Indexed by group in step with the order array in DisplayMatches and with _headers; reordering
// one means reordering the others.
const char* HeaderTexts[3] = {"New results", "Pending", "Past matches"};

}  // namespace

ResultsScreen& ResultsScreen::Create(GameObject& screens, GameObject& popupCanvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("ResultsScreen", screens);
    auto& screen = root.AddComponent<ResultsScreen>();
    ScrollView& list = UiFactory::CreateVerticalScrollView("Results", root, 16);
    list.GetGameObject().GetComponent<RectTransform>()->SetStretch({30, 420}, {30, 200});
    screen._scrollContainer = &list.GetGameObject();
    screen._resultsContainer = &list.Content()->GetGameObject();
    screen._errorContainer =
        &UiFactory::CreateText("Error", root, "Your matches could not be loaded.", 40, theme.danger)
             .GetGameObject();
    screen._errorContainer->SetActive(false);
    screen._collectAllButton =
        &UiFactory::CreateButton("CollectAll", root, "Collect all", theme.success);
    screen._collectAllButton->GetGameObject().GetComponent<RectTransform>()->SetFixed(
        {0.5f, 0}, {700, 130}, {0, 300});
    // Stays hidden until SetCollectAllButton has found something to collect.
    screen._collectAllButton->GetGameObject().SetActive(false);
    // Created on the popup canvas, not under this screen's root, so it is not a child of the
    // screen.
    screen._leaderboardPopup = &LeaderboardPopup::Create(popupCanvas);
    return screen;
}

void ResultsScreen::Awake() {
    SubscribeWhileEnabled<GameEvent::OnAccountMatchesUpdated>(this,
                                                              &ResultsScreen::ReloadMatchDisplay);
}

// The rows are drawn from the session's list before the refresh is started, so the player does not
// wait for the backend to see them. On later openings DisplayMatches returns at once and the
// existing rows stay until a reload.
void ResultsScreen::DisplayScreen() {
    DisplayMatches();
    if (!_collectAllDisplayed) {
        _collectAllDisplayed = true;
        StartCoroutine(SetCollectAllButton());
    }
    ScreenBase::DisplayScreen();
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Results);
    StartCoroutine(RefreshMatchList());
}

// The list shown comes from the last refresh; opening the screen asks again, so a pending
// match that has ended since shows as over. A failed request keeps the rows shown.
Task<> ResultsScreen::RefreshMatchList() {
    Array<MatchResult> matches = co_await MatchRequests::GetAccountMatches(AccountId());
    // Null means the request failed; an empty list is a real answer and is passed on to the
    // session.
    if (!matches) co_return;
    if (SessionManager* session = SessionManager::Instance())
        session->SetAccountMatches(std::move(matches));
}

// Uses the screen's own list of games when it has entries, or when there is no session, and
// otherwise the session's list. The result is null when neither the name nor the position fits,
// which the row can handle.
std::shared_ptr<GameSO> ResultsScreen::GameFor(const MatchResult& match) const {
    const auto& games = !_availableGames.empty() || !SessionManager::Instance()
                            ? _availableGames
                            : SessionManager::Instance()->AvailableGames();
    // By name first, so a game's place in the list does not matter; the record's position rule
    // serves replies without a name.
    for (const auto& game : games) {
        if (game && match.game_name && game->GameName() == *match.game_name) return game;
    }
    // A negative id turns into a huge unsigned index, so the bounds check below rejects it along
    // with ids past the end.
    const std::size_t index = static_cast<std::size_t>(match.GetGameDataID());
    return index < games.size() ? games[index] : nullptr;
}

void ResultsScreen::DisplayMatches() {
    if (_matchDisplayed) return;
    // Set before the checks, so a failed attempt also counts as displayed and the error stays up
    // until ReloadMatchDisplay clears the flag.
    _matchDisplayed = true;
    SessionManager* session = SessionManager::Instance();
    // A missing list is an error, but an empty one is not: it passes this check and gives a list
    // without headers or rows.
    if (!session || !session->CurrentAccountMatches() || !_resultsContainer) {
        if (_scrollContainer) _scrollContainer->SetActive(false);
        if (_errorContainer) _errorContainer->SetActive(true);
        Waiting(false);
        return;
    }
    if (_scrollContainer) _scrollContainer->SetActive(true);
    if (_errorContainer) _errorContainer->SetActive(false);
    const RefList<MatchResult>& matches = *session->CurrentAccountMatches();
    const MatchRedemption::Group order[3] = {MatchRedemption::Group::NewResults,
                                             MatchRedemption::Group::Pending,
                                             MatchRedemption::Group::PastMatches};
    const UiTheme& theme = UiFactory::Theme();
    // Goes through the whole list once per group, so matches keep their given order within a
    // group. A past, a pending and another past match come out as the Pending header with one row,
    // then the Past matches header with two.
    for (int g = 0; g < 3; ++g) {
        bool any = false;
        for (const auto& match : matches) {
            if (!match || MatchRedemption::GroupOf(*match) != order[g]) continue;
            // The header is made when the first match of the group turns up, which puts it ahead
            // of its rows and leaves empty groups without one.
            if (!any) {
                _headers[g] = &UiFactory::CreateText(HeaderTexts[g], *_resultsContainer,
                                                     HeaderTexts[g], 40, theme.accent)
                                   .GetGameObject();
                any = true;
            }
            ResultsContainerUI& row = ResultsContainerUI::Create(*_resultsContainer);
            row.Initialize(
                match, GameFor(*match),
                [this](const ::Velmora::Ref<MatchResult>& m) { RefreshResultsData(m); },
                [this](const ::Velmora::Ref<MatchResult>& m) { DisplayMatchLeaderboard(m); });
            // Remembered so that ReloadMatchDisplay can destroy the rows.
            _displayedMatch.push_back(&row);
        }
    }
}

// Asks which rewards are still open and shows the button if there are some. It also notes the
// currencies involved, which CollectAll needs later to choose its animations.
Task<> ResultsScreen::SetCollectAllButton() {
    Array<IndividualReward> rewards =
        co_await DAOMatches::Instance().GetUnredeemedMatchRewards(AccountId());
    if (!_collectAllButton) co_return;
    // A failed request and an empty reply both hide the button.
    const bool any = rewards && !rewards->empty();
    _collectAllButton->GetGameObject().SetActive(any);
    if (!any) co_return;
    // Undoes the lock CollectAll puts on the button, which is still in place after a successful
    // collection.
    _collectAllButton->SetInteractable(true);
    // This coroutine runs again on each reload, so the listener is added just once; otherwise one
    // press would start several collections.
    if (!_collectAllWired) {
        _collectAllWired = true;
        _collectAllButton->OnClick().AddListener([this] { OnCollectAll(); });
    }
    _collectAllHasSoft = false;
    _collectAllHasHard = false;
    for (const auto& reward : *rewards) {
        // Rewards without a positive amount start no animation: 50 Virtual and 0 Cash set the soft
        // flag alone.
        if (!reward || reward->amount <= 0) continue;
        if (reward->RewardType() == RewardType::Virtual) _collectAllHasSoft = true;
        if (reward->RewardType() == RewardType::Cash) _collectAllHasHard = true;
    }
}

void ResultsScreen::OnCollectAll() {
    StartCoroutine(CollectAll());
}

Task<> ResultsScreen::CollectAll() {
    // Locked before the request goes out, so a second press cannot send another one while the
    // first is pending.
    if (_collectAllButton) _collectAllButton->SetInteractable(false);
    Waiting(true);
    auto reply = co_await DAOMatches::Instance().RedeemAllMatchRewards(AccountId());
    // Success needs both a reply and a true state; anything else falls through to the error
    // handling at the end.
    if (reply && reply->state) {
        // Spawned on the main scheduler and not awaited, so the animations below do not wait for
        // the account to be reloaded.
        Scheduler::Main().Spawn(AccountManager::Instance().UpdateAccount(true));
        if (CurrencyAnimation* animation = CurrencyAnimation::Instance();
            animation && _collectAllButton) {
            // The first argument picks the currency, true for hard and false for soft; both can
            // run for one collection. The button is handed over before it is hidden further down.
            if (_collectAllHasHard)
                animation->LaunchCurrencyAnimation(true, _collectAllButton->GetGameObject());
            if (_collectAllHasSoft)
                animation->LaunchCurrencyAnimation(false, _collectAllButton->GetGameObject());
        }
        if (_collectAllButton) _collectAllButton->GetGameObject().SetActive(false);
        EventManager::Get<GameEvent::OnRedeemMatch>().Invoke();
        AttributionManager::TrackEvent(AttributionEventName::RewardReceivedEvent);
        co_return;
    }
    // The rewards were not confirmed as collected, so the button stays visible and is unlocked for
    // another try.
    if (_collectAllButton) _collectAllButton->SetInteractable(true);
    if (InformationPopup* popup = InformationPopup::Instance())
        popup->DisplayError(CollectAllError);
    Waiting(false);
}

void ResultsScreen::DisplayMatchLeaderboard(const ::Velmora::Ref<MatchResult>& matchResult) {
    if (!_leaderboardPopup || !matchResult) return;
    const std::shared_ptr<GameSO> game = GameFor(*matchResult);
    // Started on the popup, so the coroutine belongs to the popup and not to this screen.
    _leaderboardPopup->StartCoroutine(_leaderboardPopup->Show(matchResult, game.get()));
}

void ResultsScreen::RefreshResultsData(const ::Velmora::Ref<MatchResult>&) {
    ReloadMatchDisplay();
}

// Throws away the rows and headers and builds them again from the session's current list. It also
// asks for the open rewards again, since a changed list can mean that some were collected.
void ResultsScreen::ReloadMatchDisplay() {
    for (ResultsContainerUI* row : _displayedMatch) World::Destroy(row->GetGameObject());
    _displayedMatch.clear();
    // Taken by reference, so the stored pointer is cleared too; a group that is empty next time
    // would otherwise keep a pointer to a destroyed header.
    for (GameObject*& header : _headers) {
        if (header) World::Destroy(*header);
        header = nullptr;
    }
    // Must be cleared before DisplayMatches, which would otherwise return at once and leave the
    // list empty.
    _matchDisplayed = false;
    _collectAllDisplayed = false;
    DisplayMatches();
    // Set because the request is started right here, so the next DisplayScreen does not send it a
    // second time.
    _collectAllDisplayed = true;
    StartCoroutine(SetCollectAllButton());
}

}  // namespace Velmora
