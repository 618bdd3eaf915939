/*
 * Fetches the player's matches, quests and games, stores them in the session and updates two
 * badges from them. Events subscribed in Awake start either a full refresh or a single check,
 * which run as coroutines side by side. Each check raises its own ready flag when it ends, and
 * WaitForUpdatedInfos hides the loading bar and waiting screen once the three flags are up. A
 * check notes the account switch count before its request and drops the reply if the count has
 * changed.
 */
#include "client/meta/refresh/notification_checker.hpp"

#include <cstdint>
#include <string>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/match_requests.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/shared/onboarding_starter.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

bool SessionReady() {
    SessionManager* session = SessionManager::Instance();
    return session && session->IsSessionReady();
}

// Without an account the requests go out with id 0.
int CurrentAccountId() {
    auto& account = AccountManager::Instance().CurrentAccount;
    return account ? account->id : 0;
}

// A reply asked for before an account switch is about the previous account: the refresh the
// switch starts brings the new account's lists.
bool SwitchedSince(std::uint64_t switches) {
    return AccountManager::Instance().SwitchCount() != switches;
}

// A missing key counts as not completed, the same as a stored zero.
bool RewardTutorialCompleted() {
    auto& prefs = Engine::PreferenceStore::Main();
    return prefs.HasKey(GlobalVariables::RewardTutorialCompletedKey) &&
           prefs.GetInt(GlobalVariables::RewardTutorialCompletedKey) != 0;
}

}  // namespace

void NotificationChecker::Awake() {
    SubscribeWhileEnabled<GameEvent::OnSignin>(this,
                                               &NotificationChecker::CheckCommonNotifications);
    SubscribeWhileEnabled<GameEvent::OnLogout>(this,
                                               &NotificationChecker::CheckCommonNotifications);
    SubscribeWhileEnabled<GameEvent::OnSceneReady>(
        this, &NotificationChecker::CheckCommonNotificationsEntry);
    SubscribeWhileEnabled<GameEvent::OnRedeemMatch>(this,
                                                    &NotificationChecker::CheckMatchNotification);
    SubscribeWhileEnabled<GameEvent::OnRedeemQuest>(this,
                                                    &NotificationChecker::CheckQuestNotification);
}

void NotificationChecker::CheckCommonNotifications() {
    StartCoroutine(FullRefresh());
}

// The scene argument is there to fit the event's signature; the refresh is the same for any scene.
void NotificationChecker::CheckCommonNotificationsEntry(GameSceneSO* /*sceneSO*/) {
    StartCoroutine(FullRefresh());
}

// The flag is lowered before the coroutines start, otherwise WaitForUpdatedInfos could pass at
// once on the result of an earlier check. The other two flags are left alone, as their data is not
// fetched again here.
void NotificationChecker::CheckMatchNotification() {
    _matchCheckReady = false;
    StartCoroutine(CheckRedeemableMatches());
    StartCoroutine(WaitForUpdatedInfos());
}

// Works like CheckMatchNotification, with the quest flag lowered first for the same reason.
void NotificationChecker::CheckQuestNotification() {
    _questCheckReady = false;
    StartCoroutine(CheckRedeemableQuests());
    StartCoroutine(WaitForUpdatedInfos());
}

// The checks need a ready session to store their lists in, so nothing is requested before then.
// They are started rather than awaited, so their requests overlap and one slow reply does not hold
// up the others.
Engine::Task<> NotificationChecker::FullRefresh() {
    co_await Engine::Until(&SessionReady);
    co_await Engine::EndOfFrame();
    StartCoroutine(CheckRedeemableMatches());
    StartCoroutine(CheckRedeemableQuests());
    StartCoroutine(CheckUpdatedTemplates());
    StartCoroutine(WaitForUpdatedInfos());
}

Engine::Task<> NotificationChecker::CheckRedeemableMatches() {
    const std::uint64_t switches = AccountManager::Instance().SwitchCount();
    Array<MatchResult> matches = co_await MatchRequests::GetAccountMatches(CurrentAccountId());
    // The flag goes up even though the reply is dropped: WaitForUpdatedInfos and
    // CheckUpdatedTemplates both wait on it and would otherwise hang.
    if (SwitchedSince(switches)) {
        _matchCheckReady = true;
        co_return;
    }
    int count = 0;
    if (matches) {
        for (const auto& match : *matches) {
            // A match counts when it is over, unredeemed and has something to collect. Of three
            // finished matches, one already redeemed and one without rewards, the badge shows 1.
            if (match && match->IsMatchOver() && !match->IsRewardsRedeemed() &&
                match->HasRewardsToCollect()) {
                ++count;
            }
        }
    }
    // Counting comes first because the list is moved away here. The session is looked up after the
    // request, since it may have changed while waiting. A null list is stored too, with a count of
    // 0.
    if (SessionManager* session = SessionManager::Instance())
        session->SetAccountMatches(std::move(matches));
    ShowBadge(parts_.rewardNotificationContainer, parts_.rewardNotificationValue, count);
    // Has to run before the flag goes up: CheckUpdatedTemplates waits for that flag and then looks
    // at whether the tutorial is showing.
    if (count > 0) CheckRewardTutorial();
    _matchCheckReady = true;
}

Engine::Task<> NotificationChecker::CheckRedeemableQuests() {
    const std::uint64_t switches = AccountManager::Instance().SwitchCount();
    Array<Quest> quests = co_await DAOAccount::Instance().GetActiveQuests();
    if (SwitchedSince(switches)) {
        _questCheckReady = true;
        co_return;
    }
    int count = 0;
    if (quests) {
        for (const auto& quest : *quests) {
            // Completed but not yet redeemed quests are the ones the player can claim.
            if (quest && quest->is_completed && !quest->is_redeemed) ++count;
        }
    }
    if (SessionManager* session = SessionManager::Instance())
        session->SetActiveQuests(std::move(quests));
    ShowBadge(parts_.questNotificationContainer, parts_.questNotificationValue, count);
    _questCheckReady = true;
}

Engine::Task<> NotificationChecker::CheckUpdatedTemplates() {
    const std::uint64_t switches = AccountManager::Instance().SwitchCount();
    Array<Game> games = co_await MatchRequests::GetGameTournaments(CurrentAccountId());
    if (SwitchedSince(switches)) {
        _updatedTemplatesReady = true;
        co_return;
    }
    if (SessionManager* session = SessionManager::Instance())
        session->SetUpdatedGames(std::move(games));
    // The match check may start the reward tutorial, so the decision below waits until that check
    // has ended.
    co_await Engine::Until([this] { return _matchCheckReady; });
    // Looked up again, because the wait above may have lasted many frames.
    SessionManager* session = SessionManager::Instance();
    const bool rewardTutorialActive = parts_.rewardTutorial && parts_.rewardTutorial->ActiveSelf();
    // The last game is reopened only for a player who has finished the reward tutorial, has a
    // match in the session and does not have the tutorial on screen.
    if (RewardTutorialCompleted() && session && session->MatchData() &&
        session->MatchData()->match && !rewardTutorialActive) {
        EventManager::Get<GameEvent::OnOpenLastGame>().Invoke();
    }
    _updatedTemplatesReady = true;
}

Engine::Task<> NotificationChecker::WaitForUpdatedInfos() {
    co_await Engine::Until(
        [this] { return _matchCheckReady && _questCheckReady && _updatedTemplatesReady; });
    co_await Engine::EndOfFrame();
    EventManager::Get<GameEvent::OnToggleLoadingBar>().Invoke(false);
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

// Runs after each match check that finds a reward, until the completed key is set. The result of
// Start decides only whether the line is logged.
void NotificationChecker::CheckRewardTutorial() {
    if (RewardTutorialCompleted()) return;
    if (OnboardingStarter::Start(parts_.appTutorial, parts_.rewardTutorial))
        Engine::Log::Info("Reward tutorial started (a reward is waiting for a new player)");
}

// At 0 the container is hidden and the text keeps its old number; the next positive count
// overwrites it as the badge reappears.
void NotificationChecker::ShowBadge(Engine::GameObject* container, Engine::Text* value, int count) {
    if (container) container->SetActive(count > 0);
    if (value && count > 0) value->SetText(std::to_string(count));
}

}  // namespace Velmora
