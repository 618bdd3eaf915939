/*
 * Shows the level rows and redeems their rewards, one by one or all together. Show brings existing
 * rows up to date, builds them if that has not happened yet, sets the collect-all button and
 * starts a coroutine that scrolls to the player's level. A tap on a row or on collect-all starts a
 * coroutine that raises the waiting screen, sends the request and then either applies the reward
 * through ApplyReward or shows the refusal. The waiting screen is lowered at the end of both
 * paths.
 */
#include "client/meta/levels/levels_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/levels/level_container_ui.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

void Waiting(bool shown) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(shown);
}

// Returns null both for a missing account and for a guest, so callers need a single test. The
// pointer is borrowed from CurrentAccount; ApplyReward asks for it again instead of carrying one
// across an await.
Account* RegisteredAccount() {
    Account* account = AccountManager::Instance().CurrentAccount.get();
    return account && !account->IsGuestAccount ? account : nullptr;
}

void ShowRefusal(const ::Velmora::Ref<LevelRedeemResponse>& reply) {
    // A missing reply and a reply without a message both fall back to NoReplyError.
    ErrorPopup::Show(reply && reply->message ? *reply->message : LevelsPopup::NoReplyError,
                     nullptr);
}

void Animate(const LevelRedeemResponse& reply, Engine::GameObject& origin) {
    CurrencyAnimation* animation = CurrencyAnimation::Instance();
    if (!animation) return;
    // The flag picks the currency: false for soft, true for hard. A reward that pays both launches
    // both animations.
    if (reply.soft_currency_earned > 0) animation->LaunchCurrencyAnimation(false, origin);
    if (reply.hard_currency_earned > 0) animation->LaunchCurrencyAnimation(true, origin);
}

}  // namespace

bool LevelsPopup::CanCollectAll(const Account* account) {
    if (!account || account->IsGuestAccount) return false;
    // Compares counts only, not which levels were collected: at level 5, four collected ids give
    // true and five give false.
    return static_cast<int>(account->CollectedLevelRewardIds().size()) < account->level;
}

void LevelsPopup::Show() {
    // On the first showing there are no rows yet, so this does nothing and BuildRows initialises
    // them. On later showings the rows are updated here and BuildRows returns at once.
    RefreshRows();
    BuildRows();
    SetupCollectAll();
    Popup::Show();
    StartCoroutine(ScrollToCurrentLevel());
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Invoke(true);
}

void LevelsPopup::Hide() {
    // A second call while the popup is closing must not send the sort event or start the closing
    // again.
    if (IsClosing()) return;
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Invoke(false);
    Popup::Hide();
}

void LevelsPopup::RefreshRows() {
    for (LevelContainerUI* row : _levelContainers) row->UpdateState();
}

// Once per popup: levels added later appear in a new popup.
void LevelsPopup::BuildRows() {
    if (_rowsBuilt || !_levelContainer) return;
    SessionManager* session = SessionManager::Instance();
    // Before start-up has brought the list, the next showing tries again.
    if (!session || !session->Levels()) return;
    _rowsBuilt = true;
    const RefList<Level>& levels = *session->Levels();
    // Walks the list backwards so that its last level becomes the top row; ScrollToCurrentLevel
    // counts on this order.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (!*it) continue;
        auto* row =
            Engine::ObjectPool::Reuse<LevelContainerUI>(LevelContainerUI::kPrefab, _levelContainer);
        if (!row) continue;
        row->Initialize(*it, [this](::Velmora::Ref<Level> level, LevelContainerUI& r) {
            OnLevelSelected(std::move(level), r);
        });
        _levelContainers.push_back(row);
    }
}

void LevelsPopup::SetupCollectAll() {
    // This method runs at each showing and again after a single redemption. Without the flag the
    // listeners would pile up and one tap would send several requests.
    if (_collectAllButton && !_collectAllWired) {
        _collectAllWired = true;
        _collectAllButton->OnClick().AddListener([this] { OnCollectAllLevels(); });
    }
    SetCollectAll(CanCollectAll(AccountManager::Instance().CurrentAccount.get()));
}

void LevelsPopup::SetCollectAll(bool enabled) {
    if (_collectAllButton) _collectAllButton->SetInteractable(enabled);
    if (_collectAllText) _collectAllText->SetAlpha(enabled ? 1.0f : 0.5f);
}

Engine::Task<> LevelsPopup::ScrollToCurrentLevel() {
    // Rows may have been added in this same frame, so the heights below are read only after the
    // layout has had the chance to place them.
    co_await Engine::EndOfFrame();
    const Account* account = AccountManager::Instance().CurrentAccount.get();
    if (!_scrollView || !account || _levelContainers.size() < 2) co_return;
    // Rows run from the last level down; row (rows - level) is the player's.
    const int rows = static_cast<int>(_levelContainers.size());
    // With 50 rows, level 50 gives row 0 and level 10 gives row 40. Level 0 would give 50 and is
    // clamped to 49, the last row.
    const int index = std::clamp(rows - account->level, 0, rows - 1);
    const Engine::RectTransform* content = _scrollView->Content();
    const Engine::RectTransform* view = _scrollView->Viewport();
    if (!content || !view) co_return;
    const auto* group = content->GetGameObject().GetComponent<Engine::VerticalLayoutGroup>();
    const float top = group ? group->GetPadding().top : 0.0f;
    _scrollView->SetVerticalNormalizedPosition(
        CentredScrollPosition(index, top, content->Height(), view->Height()));
}

float LevelsPopup::CentredScrollPosition(int row, float topPadding, float contentHeight,
                                         float viewportHeight) {
    const float span = contentHeight - viewportHeight;
    // When the content fits the view there is nothing to scroll, and returning here also keeps a
    // zero span out of the division.
    if (span <= 0) return 1.0f;
    const float pitch = LevelContainerUI::kRowHeight + LevelContainerUI::kRowSpacing;
    const float rowCentre =
        topPadding + static_cast<float>(row) * pitch + LevelContainerUI::kRowHeight / 2;
    // With content 2000 and view 800 the span is 1200. A row centre at 1000 scrolls by 600 and
    // gives 0.5; a centre at 300 would need -100, is clamped to 0 and gives 1, the top.
    const float scrolled = std::clamp(rowCentre - viewportHeight / 2, 0.0f, span);
    return 1.0f - scrolled / span;
}

void LevelsPopup::OnLevelSelected(::Velmora::Ref<Level> level, LevelContainerUI& row) {
    if (!level || !RegisteredAccount()) {
        row.UpdateState();
        return;
    }
    StartCoroutine(RedeemOne(std::move(level), &row));
}

// The reply is taken by reference and used after the await, so the caller has to await this task
// while its own frame keeps the reply alive.
Engine::Task<> LevelsPopup::ApplyReward(const LevelRedeemResponse& reply,
                                        Engine::GameObject& origin) {
    if (SessionManager* session = SessionManager::Instance(); session && reply.cosmetics_earned)
        session->AddOwnedCosmetics(*reply.cosmetics_earned);
    if (Account* account = RegisteredAccount()) {
        // The balances are raised locally first, so listeners of OnAccountUpdated get the new
        // amounts without waiting for the account request below.
        account->soft_currency_amount += reply.soft_currency_earned;
        account->hard_currency_amount += reply.hard_currency_earned;
        EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(account);
    }
    co_await AccountManager::Instance().UpdateAccount(true);
    Animate(reply, origin);
    // Comes after the account update, so the rows are refreshed once that request has ended.
    RefreshRows();
}

Engine::Task<> LevelsPopup::RedeemOne(::Velmora::Ref<Level> level, LevelContainerUI* row) {
    Waiting(true);
    const Account* account = RegisteredAccount();
    auto reply =
        co_await DAOAccount::Instance().RedeemLevel(account ? account->id : 0, level->level_id);
    if (reply && reply->state) {
        co_await ApplyReward(*reply, row->GetGameObject());
        // One more collected level may have been the last one due, so the button's state is worked
        // out again.
        SetupCollectAll();
    } else {
        ShowRefusal(reply);
        row->UpdateState();
    }
    Waiting(false);
}

void LevelsPopup::OnCollectAllLevels() {
    if (!RegisteredAccount()) return;
    // Disabled before the request starts, so a second tap cannot send another one.
    SetCollectAll(false);
    StartCoroutine(RedeemAll());
}

Engine::Task<> LevelsPopup::RedeemAll() {
    Waiting(true);
    const Account* account = RegisteredAccount();
    auto reply = co_await DAOAccount::Instance().RedeemAllLevels(account ? account->id : 0);
    if (reply && reply->state) {
        if (_collectAllButton) co_await ApplyReward(*reply, _collectAllButton->GetGameObject());
    } else {
        ShowRefusal(reply);
        // Only a refusal enables the button again here; after a success it stays disabled until
        // SetupCollectAll next runs.
        SetCollectAll(true);
    }
    Waiting(false);
}

}  // namespace Velmora
