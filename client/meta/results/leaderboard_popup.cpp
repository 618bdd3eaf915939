/*
 * Builds and drives the popup that lists a match's players by place and shows the player's own
 * result. It has two entries: ShowAfterMatch ranks a join reply already in hand with the final
 * score, while Show fetches the ranking of a match and keeps its rows for a reopening. Both fill
 * the popup through SetHeader and AddRows, where the player's own row also triggers
 * SetGamePlacement, and then animate the rows. Redeeming runs in the background after a match, but
 * is awaited in Show.
 */
#include "client/meta/results/leaderboard_popup.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/sfx_request.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/meta/results/leaderboard_ranking.hpp"
#include "client/meta/results/match_redemption.hpp"
#include "client/meta/results/ordinal_number_formatter.hpp"
#include "client/meta/results/ranking_container_ui.hpp"
#include "client/ui/ui_art.hpp"
#include "client/ui/win_celebration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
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

// Anchors in fractions of the parent (0,0 bottom-left), filling that span.
void Area(GameObject& object, Vector2 min, Vector2 max) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    rect->SetStretch({0, 0}, {0, 0});
    rect->SetAnchors(min, max);
}

// Gives 0 without an account, so a row then counts as the player's own only if its ranking has id
// 0.
int OwnPlayerId() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    return account ? account->id : 0;
}

}  // namespace

// Builds the whole widget tree in code and stores the parts that later calls change in the popup's
// fields. The popup comes back inactive, and one of the two show methods fills and opens it.
LeaderboardPopup& LeaderboardPopup::Create(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("LeaderboardPopup", canvas);
    auto& popup = root.AddComponent<LeaderboardPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, theme.background);
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({30, 120}, {30, 120});
    popup._gameName = &UiFactory::CreateText("GameName", w, "", 52, theme.text);
    popup._gameName->GetGameObject().GetComponent<RectTransform>()->SetStretch({20, 1500},
                                                                               {20, 40});
    popup._waitingContainer =
        &UiFactory::CreateText("Waiting", w, "Waiting for the other players...", 36,
                               theme.mutedText)
             .GetGameObject();
    popup._waitingContainer->GetComponent<RectTransform>()->SetStretch({20, 1380}, {20, 200});
    popup._placementContainer = &UiFactory::CreateRect("Placement", w);
    popup._placementContainer->GetComponent<RectTransform>()->SetStretch({20, 1300}, {20, 160});
    popup._placementTitle =
        &UiFactory::CreateText("Title", *popup._placementContainer, "", 46, theme.accent);
    Area(popup._placementTitle->GetGameObject(), {0, 0.6f}, {1, 1});
    // Win: the podium icon (or the ordinal past third place) beside the prize.
    popup._winContainer = &UiFactory::CreateRect("Win", *popup._placementContainer);
    Area(*popup._winContainer, {0, 0}, {1, 0.6f});
    // The highlight spans 0.3 to 0.42, which leaves 0.02 on each side of the icon at 0.32 to 0.4.
    // The rank text covers the same area, and SetGamePlacement decides which of them is visible.
    popup._winHighlight = &UiFactory::CreateRect("WinHighlight", *popup._winContainer);
    Area(*popup._winHighlight, {0.3f, 0.05f}, {0.42f, 0.95f});
    popup._rankIcon = &UiFactory::CreateImage("RankIcon", *popup._winContainer, theme.accent);
    Area(popup._rankIcon->GetGameObject(), {0.32f, 0.1f}, {0.4f, 0.9f});
    popup._rankText = &UiFactory::CreateText("RankText", *popup._winContainer, "", 60, theme.text);
    Area(popup._rankText->GetGameObject(), {0.2f, 0}, {0.5f, 1});
    popup._prize = &UiFactory::CreateText("Prize", *popup._winContainer, "", 44, theme.accent);
    Area(popup._prize->GetGameObject(), {0.5f, 0}, {0.8f, 1});
    popup._winVFX = &WinCelebration::Create(*popup._placementContainer,
                                            &popup._placementTitle->GetGameObject().GetTransform());
    popup._winSFX = AudioCueLibrary::Main().Find("Leaderboard_Win");
    popup._loseContainer = &UiFactory::CreateRect("Lose", *popup._placementContainer);
    Area(*popup._loseContainer, {0, 0}, {1, 0.6f});
    popup._losePlacement =
        &UiFactory::CreateText("LosePlacement", *popup._loseContainer, "", 60, theme.text);
    ScrollView& list = UiFactory::CreateVerticalScrollView("Rankings", w, 12);
    list.GetGameObject().GetComponent<RectTransform>()->SetStretch({20, 180}, {20, 520});
    popup._rankingContainer = &list.Content()->GetGameObject();
    popup._closeButton = &UiFactory::CreateButton("Close", w, "Continue", theme.primary);
    popup._closeButton->GetGameObject().GetComponent<RectTransform>()->SetFixed(
        {0.5f, 0}, {600, 120}, {0, 90});
    // The callback is tested on each click, not here, because each opening sets or clears it:
    // after a match the button leads back to the caller, from the results it just closes the
    // popup.
    popup._closeButton->OnClick().AddListener([&popup] {
        if (popup._returnCallback) {
            popup.TriggerReturnCallback();
        } else {
            popup.Hide();
        }
    });
    // The window is animated and the shade behind it faded, so they are handed over separately.
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    popup.SetBackgroundAlpha(1.0f);
    root.SetActive(false);
    return popup;
}

// The list must be emptied along with the rows, or StartRowAnimations would follow pointers to
// destroyed objects.
void LeaderboardPopup::ClearRows() {
    for (RankingContainerUI* row : _playersDisplayed) World::Destroy(row->GetGameObject());
    _playersDisplayed.clear();
}

// The waiting note and the placement exclude each other: one shows while the match runs, the other
// once it is over. A null game leaves the previous title in place.
void LeaderboardPopup::SetHeader(bool isMatchOver, const GameSO* game) {
    if (_waitingContainer) _waitingContainer->SetActive(!isMatchOver);
    if (_placementContainer) _placementContainer->SetActive(isMatchOver);
    if (_gameName && game) _gameName->SetText(game->GameName());
}

// Makes one row per place, not per ranking: with 5 places and 3 rankings, rows 4 and 5 show as
// waiting. The list's order decides the places, so it must arrive sorted, and rankings beyond the
// last place get no row.
void LeaderboardPopup::AddRows(const RefList<Ranking>& rankings, int places, bool isMatchOver,
                               int ownId) {
    for (int place = 1; place <= places; ++place) {
        if (!_rankingContainer) break;
        RankingContainerUI& row = RankingContainerUI::Create(*_rankingContainer);
        _playersDisplayed.push_back(&row);
        // Places count from 1 and the list from 0, so place 1 reads entry 0.
        const std::size_t index = static_cast<std::size_t>(place - 1);
        if (index < rankings.size() && rankings[index]) {
            const bool own = rankings[index]->id == ownId;
            row.Initialize(rankings[index], place);
            row.ToggleOwnRanking(own);
            row.SetBackground(isMatchOver);
            // The placement area is filled only from the player's own row; if none of the rankings
            // is theirs, it keeps its earlier content.
            if (own) SetGamePlacement(*rankings[index], place, isMatchOver);
        } else {
            row.InitializeWaiting(place);
        }
    }
}

void LeaderboardPopup::SetGamePlacement(const Ranking& ranking, int rank, bool isMatchOver) {
    const bool win = LeaderboardRanking::IsWin(ranking);
    if (_winContainer) _winContainer->SetActive(win);
    if (_loseContainer) _loseContainer->SetActive(!win);
    if (_placementTitle) _placementTitle->SetText(win ? _winDesc : _loseDesc);
    // The fanfare plays once per opening, when the win shows on a finished match.
    if (win && isMatchOver && !winCelebrated_) {
        SfxRequest::Play(_winSFX);
        if (_winVFX) _winVFX->Play();
    }
    // Keeps a second call during the same opening quiet. A loss or an unfinished match clears the
    // mark, and so does Hide.
    winCelebrated_ = win && isMatchOver;
    if (!win) {
        if (_losePlacement) _losePlacement->SetText(OrdinalNumberFormatter::GetOrdinal(rank));
        return;
    }
    // Rank 2 shows the medal with its highlight, while a win at rank 5 hides both.
    const bool podium = rank >= 1 && rank <= 3;
    if (_rankIcon) _rankIcon->GetGameObject().SetActive(podium);
    if (_rankIcon) ShowPodiumMedal(*_rankIcon, rank);
    if (_winHighlight) _winHighlight->SetActive(podium);
    if (_rankText) {
        _rankText->GetGameObject().SetActive(LeaderboardRanking::ShowsRankText(rank, _rankIcon));
        _rankText->SetText(OrdinalNumberFormatter::GetOrdinal(rank));
    }
    if (_prize)
        _prize->SetText(LeaderboardRanking::PrizeText(ranking.soft_rewards, ranking.hard_rewards));
}

// The reply is taken by value, so the coroutine holds its own reference across the waits.
// UpdateRankings changes the record, so the caller should pass a copy if the original matters.
Task<> LeaderboardPopup::ShowAfterMatch(::Velmora::Ref<JoinMatch> joinMatch, int totalScore,
                                        std::function<void()> returnCallback) {
    _returnCallback = std::move(returnCallback);
    _isClosing = false;
    _currentJoinMatch = joinMatch;
    _currentMatch = nullptr;  // the results entry must fetch again after this
    ClearRows();
    // An empty record stands in for a missing reply, so the code below can dereference it. With no
    // match inside, the popup falls back to a single place and no redemption.
    if (!joinMatch) joinMatch = std::make_shared<JoinMatch>();
    const bool over = LeaderboardRanking::UpdateRankings(*joinMatch, totalScore, OwnPlayerId());
    _isRewardRedeemAndFinished = over;
    const GameSO* game = joinMatch->match ? joinMatch->match->gameData.get() : nullptr;
    SetHeader(over, game);
    const int places = joinMatch->match ? LeaderboardRanking::PlaceCount(*joinMatch->match) : 1;
    AddRows(*joinMatch->ranking, places, over, OwnPlayerId());

    const bool tutorialDone =
        PreferenceStore::Main().GetInt(GlobalVariables::RewardTutorialCompletedKey, 0) != 0;
    // Spawned rather than awaited, so the popup opens without waiting for the backend. The match
    // is tested as well because its id is needed for the request.
    if (MatchRedemption::RedeemsAfterMatch(over, tutorialDone) && joinMatch->match) {
        Scheduler::Main().Spawn(RedeemAfterMatch(joinMatch->match->match_id));
    }
    Popup::Show();
    // The popup gets one frame on screen before the waiting screen goes and the rows start to
    // move.
    co_await NextFrame();
    Waiting(false);
    StartRowAnimations();
}

// The account is fetched again only after the backend confirms the redemption. Unlike
// CheckRedeemMatch, this neither marks a record nor raises OnRedeemMatch.
Task<> LeaderboardPopup::RedeemAfterMatch(int matchID) {
    auto reply = co_await DAOMatches::Instance().RedeemMatchReward(OwnPlayerId(), matchID);
    if (reply && reply->state) co_await AccountManager::Instance().UpdateAccount(true);
}

Task<> LeaderboardPopup::Show(::Velmora::Ref<MatchResult> match, const GameSO* gameData) {
    if (!match) co_return;
    _returnCallback = nullptr;
    _isClosing = false;
    // Compared by id, not by pointer, since the caller may hand over a new record of the same
    // match. When it matches, the rows are kept and no ranking is fetched.
    const bool sameMatch = _currentMatch && _currentMatch->match_id == match->match_id;
    if (!sameMatch) {
        ClearRows();
        _currentMatch = match;
        _isRewardRedeemAndFinished = !match->reward_collected && match->IsMatchOver();
        SetHeader(match->IsMatchOver(), gameData);
        Popup::Show();
        co_await NextFrame();
        // Covers the popup while the ranking loads. It is lifted at the end of the method, after
        // any redemption, so the player cannot leave halfway through.
        Waiting(true);
        Array<Ranking> rankings = co_await DAOMatches::Instance().GetMatchRanking(match->match_id);
        // A failed fetch counts as an empty list, so the rows are shown as waiting. The lower
        // bound keeps at least one row: max_places of 0 gives 1.
        AddRows(rankings ? *rankings : RefList<Ranking>{}, std::max(1, match->max_places),
                match->IsMatchOver(), OwnPlayerId());
        co_await NextFrame();
    } else {
        Popup::Show();
        // The rows stay, but the record given now is the fresher one.
        if (match->reward_collected) _currentMatch->reward_collected = true;
    }
    StartRowAnimations();
    // Reopening the same match checks again: a redemption that failed earlier is retried.
    co_await CheckRedeemMatch(_currentMatch);
    Waiting(false);
}

// Holds its own reference to the match, because _currentMatch may be replaced while the request is
// out. A refused or missing reply returns before the mark is set, which is what lets the next
// opening try again.
Task<> LeaderboardPopup::CheckRedeemMatch(::Velmora::Ref<MatchResult> match) {
    if (!match || !MatchRedemption::RedeemsFromList(*match)) co_return;
    auto reply = co_await DAOMatches::Instance().RedeemMatchReward(OwnPlayerId(), match->match_id);
    if (!reply || !reply->state) co_return;
    match->reward_collected = true;  // never redeemed twice from the rows kept here
    co_await AccountManager::Instance().UpdateAccount(true);
    // Raised last, once the reward is confirmed and the account refreshed. NotificationChecker
    // answers it by fetching the matches again and recounting the reward badge.
    EventManager::Get<GameEvent::OnRedeemMatch>().Invoke();
}

void LeaderboardPopup::StartRowAnimations() {
    // Rows appear one after another from the top: with a step of 0.1, the first starts at once and
    // the third after 0.2.
    for (std::size_t i = 0; i < _playersDisplayed.size(); ++i) {
        _playersDisplayed[i]->StartDisplayAnimation(static_cast<float>(i) * _delayStep);
    }
}

// Clearing the mark lets the fanfare play again at the next opening.
void LeaderboardPopup::Hide() {
    winCelebrated_ = false;
    Popup::Hide();
}

// The callback is taken out of the field before anything else runs, so a second click cannot call
// it twice. It runs after Hide, so it may open the popup again and set a new callback without
// losing either.
void LeaderboardPopup::TriggerReturnCallback() {
    auto callback = std::exchange(_returnCallback, nullptr);
    Hide();
    if (callback) callback();
}

}  // namespace Velmora
