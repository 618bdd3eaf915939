/*
 * Runs the quests screen with its daily and weekly tabs, reset countdown and redemptions. The
 * screen works on _activeQuests, which it takes from the session when displayed and again on each
 * OnActiveQuestsUpdated event; FillRows then puts the current tab's quests into a fixed set of
 * rows. Collecting starts a coroutine that raises the waiting screen, sends the request, and shows
 * either the animations or the refusal. Both outcomes end in AfterRedemption, which requests a
 * fresh account.
 */
#include "client/meta/quests/quest_screen.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/records/standard_response.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/quests/quest_container_ui.hpp"
#include "client/meta/quests/quest_reset_clock.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/shared/countdown_text.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

void Waiting(bool shown) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(shown);
}

int AccountId() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    // Without an account the requests carry id 0.
    return account ? account->id : 0;
}

bool Collectable(const Quest& quest) {
    return quest.is_completed && !quest.is_redeemed;
}

// The refusal's own message, else the network one.
void ShowRefusal(const Response& reply) {
    std::string message = QuestScreen::NoReplyError;
    if (reply.responseData && !reply.responseData->empty()) {
        // A body that cannot be parsed, holds no value or has no message leaves the default text
        // in place.
        auto read = ReadJson<::Velmora::Ref<StandardResponse>>(*reply.responseData);
        if (read.Ok() && read.value && read.value->message) message = *read.value->message;
    }
    ErrorPopup::Show(message, nullptr);
}

void Animate(bool hard, Engine::GameObject& origin) {
    if (CurrencyAnimation* animation = CurrencyAnimation::Instance())
        animation->LaunchCurrencyAnimation(hard, origin);
}

// The refresh that follows hides the waiting screen, whatever the outcome.
void AfterRedemption() {
    // Spawned rather than awaited, so the event below goes out without waiting for the account
    // request to finish.
    Engine::Scheduler::Main().Spawn(AccountManager::Instance().UpdateAccount(true));
    EventManager::Get<GameEvent::OnRedeemQuest>().Invoke();
}

}  // namespace

void QuestScreen::Awake() {
    // The subscription holds only while the screen is enabled. Updates that come at other times
    // are picked up by DisplayScreen, which takes the list again.
    SubscribeWhileEnabled<GameEvent::OnActiveQuestsUpdated>(this,
                                                            &QuestScreen::OnActiveQuestsUpdated);
}

bool QuestScreen::AnyToCollect(const Array<Quest>& quests) {
    if (!quests) return false;
    for (const auto& quest : *quests) {
        if (quest && Collectable(*quest)) return true;
    }
    return false;
}

void QuestScreen::DisplayScreen() {
    Waiting(true);
    // The screen can be displayed many times; without this flag each showing would add another
    // listener to every button.
    if (!_wired) {
        _wired = true;
        if (_dailyTab) _dailyTab->OnClick().AddListener([this] { SwitchToDailyTab(); });
        if (_weeklyTab) _weeklyTab->OnClick().AddListener([this] { SwitchToWeeklyTab(); });
        if (_collectAllButton)
            _collectAllButton->OnClick().AddListener([this] { CollectAllQuests(); });
    }
    // Has to come before the tab switch, because FillRows reads the list taken here. The screen
    // opens on the daily tab whichever tab was last in use.
    TakeActiveQuests();
    SetupCollectAll();
    SwitchToDailyTab();
    ScreenBase::DisplayScreen();
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Quest);
    Waiting(false);
}

void QuestScreen::TakeActiveQuests() {
    SessionManager* session = SessionManager::Instance();
    // Without a session the list is empty, so FillRows hides the rows and collect-all is disabled.
    _activeQuests = session ? session->ActiveQuests() : Array<Quest>{};
}

void QuestScreen::OnActiveQuestsUpdated() {
    TakeActiveQuests();
    SetupCollectAll();
    // Refills the tab that is open, so an update does not throw the player back to the daily one.
    FillRows();
}

void QuestScreen::SetupCollectAll() {
    const bool any = AnyToCollect(_activeQuests);
    if (_collectAllButton) _collectAllButton->SetInteractable(any);
    if (_collectAllText) _collectAllText->SetAlpha(any ? 1.0f : 0.5f);
}

void QuestScreen::SwitchToDailyTab() {
    // Set first, since both FillRows and UpdateTimer read the type.
    _currentType = Quest::QuestType::Daily;
    FillRows();
    UpdateTimer();
    SetTabStates(ActiveTab, InactiveTab);
}

void QuestScreen::SwitchToWeeklyTab() {
    _currentType = Quest::QuestType::Weekly;
    FillRows();
    UpdateTimer();
    SetTabStates(InactiveTab, ActiveTab);
}

void QuestScreen::SetTabStates(int daily, int weekly) {
    // Stored even when a tab button is missing, so the getters still report the state. The values
    // also index _tabSprites and must be 0 or 1.
    _dailyTabState = daily;
    _weeklyTabState = weekly;
    if (_dailyTab && _dailyTab->TargetGraphic())
        _dailyTab->TargetGraphic()->SetColor(_tabSprites[daily]);
    if (_weeklyTab && _weeklyTab->TargetGraphic())
        _weeklyTab->TargetGraphic()->SetColor(_tabSprites[weekly]);
}

void QuestScreen::FillRows() {
    std::size_t shown = 0;
    if (_activeQuests) {
        for (const auto& quest : *_activeQuests) {
            if (!quest || quest->questType() != _currentType) continue;
            // Quests beyond the number of rows are not shown, though AnyToCollect and RedeemAll
            // still count them.
            if (shown >= _questContainers.size()) break;
            QuestContainerUI* row = _questContainers[shown++];
            row->GetGameObject().SetActive(true);
            row->UpdateQuest(quest, [this](QuestContainerUI& r) { CollectQuest(r); });
        }
    }
    // Hides the rows left over: with three matching quests and four rows, rows 0 to 2 are filled
    // and row 3 is hidden.
    for (std::size_t i = shown; i < _questContainers.size(); ++i)
        _questContainers[i]->GetGameObject().SetActive(false);
}

void QuestScreen::LateUpdate() {
    UpdateTimer();
}

void QuestScreen::UpdateTimer() {
    if (!_timerText) return;
    using namespace std::chrono;
    // NextReset works in whole seconds. At 23:59:30 UTC the daily tab has 30 seconds left.
    const sys_seconds now = floor<seconds>(Engine::WallClock::Current().NowUtc());
    _timerText->SetText(
        CountdownText::WithDays(QuestResetClock::NextReset(_currentType, now) - now));
}

void QuestScreen::CollectQuest(QuestContainerUI& row) {
    if (!row.ShownQuest()) return;
    // Inert at once, so a second tap before the reply sends nothing.
    if (row._collectButton) row._collectButton->SetInteractable(false);
    // The quest is passed along with the row, so the coroutine keeps the one that was tapped even
    // if FillRows gives the row another meanwhile.
    StartCoroutine(RedeemOne(&row, row.ShownQuest()));
}

Engine::Task<> QuestScreen::RedeemOne(QuestContainerUI* row, ::Velmora::Ref<Quest> quest) {
    Waiting(true);
    Response reply = co_await DAOAccount::Instance().RedeemQuest(AccountId(), quest->quest_id);
    if (reply.success) {
        // Marked before the row is updated, so UpdateQuest draws it as collected without waiting
        // for a new list.
        quest->is_redeemed = true;
        row->UpdateQuest(quest, [this](QuestContainerUI& r) { CollectQuest(r); });
        if (quest->soft_currency_amount > 0) Animate(false, row->GetGameObject());
        if (quest->hard_currency_amount > 0) Animate(true, row->GetGameObject());
    } else {
        ShowRefusal(reply);
        // The quest is unchanged, so this makes the button that CollectQuest disabled usable
        // again.
        row->UpdateQuest(quest, [this](QuestContainerUI& r) { CollectQuest(r); });
    }
    AfterRedemption();
}

void QuestScreen::CollectAllQuests() {
    if (_collectAllButton) _collectAllButton->SetInteractable(false);
    StartCoroutine(RedeemAll());
}

Engine::Task<> QuestScreen::RedeemAll() {
    Waiting(true);
    // Counted before the call over both tabs: the call redeems both.
    bool soft = false;
    bool hard = false;
    if (_activeQuests) {
        for (const auto& quest : *_activeQuests) {
            if (!quest || !Collectable(*quest)) continue;
            // One flag per currency: three quests that pay soft currency still launch a single
            // soft animation.
            soft = soft || quest->soft_currency_amount > 0;
            hard = hard || quest->hard_currency_amount > 0;
        }
    }
    Response reply = co_await DAOAccount::Instance().RedeemAllQuests(AccountId());
    if (reply.success && _collectAllButton) {
        if (soft) Animate(false, _collectAllButton->GetGameObject());
        if (hard) Animate(true, _collectAllButton->GetGameObject());
    } else if (!reply.success) {
        ShowRefusal(reply);
        // Nothing was redeemed, so the state worked out from the same list enables the button
        // again. After a success the button and rows wait for the next list.
        SetupCollectAll();
    }
    AfterRedemption();
}

}  // namespace Velmora
