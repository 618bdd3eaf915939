/*
 * Drives the free coin button from tap to reward and back to its next state.
 * CheckButtonAvailability sets the lock, label and timer from the account, and LateUpdate counts
 * that timer down, then refreshes the account and checks again. A tap locks the button and redeems
 * either directly or after an advert; the server's reply then decides whether it opens again and
 * which end time is counted to. _currentTimer and _shouldCalculateAvailability belong together:
 * the flag says whether the text is a window's start or the end itself.
 */
#include "client/meta/rewards/free_reward_ui.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/records/date_text.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/rewards/free_reward_availability.hpp"
#include "client/meta/shared/countdown_text.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

using namespace std::chrono;
namespace Tweens = Engine::Tweens;

sys_seconds NowUtc() {
    return floor<seconds>(Engine::WallClock::Current().NowUtc());
}

int AccountId() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    return account ? account->id : 0;
}

const GlobalValues* Values() {
    SessionManager* session = SessionManager::Instance();
    return session ? session->GlobalValuesData().get() : nullptr;
}

Engine::Transform* TextTransform(Engine::OpacityGroup* group) {
    if (!group) return nullptr;
    auto* text = group->GetGameObject().GetComponentInChildren<Engine::Text>(true);
    return text ? &text->GetGameObject().GetTransform() : nullptr;
}

// Only y is chosen: x is read when the tween is built, and z goes to 0.
Engine::TweenHandle MoveTextTo(Engine::Transform* t, float y) {
    return Tweens::LocalMove(
        [t] { return t->LocalPosition(); }, [t](Engine::Vector3 p) { t->SetLocalPosition(p); },
        Engine::Vector3{t->LocalPosition().x, y, 0}, FreeRewardUI::kSwapSeconds);
}

Engine::TweenHandle FadeTo(Engine::OpacityGroup* group, float alpha) {
    return Tweens::Fade([group] { return group->Alpha(); },
                        [group](float a) { group->SetAlpha(a); }, alpha,
                        FreeRewardUI::kSwapSeconds);
}

}  // namespace

void FreeRewardUI::Awake() {
    ReadRewardAmount();
}

void FreeRewardUI::ReadRewardAmount() {
    if (const GlobalValues* values = Values())
        _rewardAmount = GlobalVariables::NumberText(values->SHOP_BONUS_COINS_AMOUNT);
    if (_amountText) _amountText->SetText(_rewardAmount);
}

void FreeRewardUI::OnEnable() {
    // Built with the menu before start-up answered: the amount comes with the first showing.
    if (_rewardAmount.empty()) ReadRewardAmount();
    // OnEnable runs at each enabling, and a second listener would make one tap send two requests.
    if (_button && !wired_) {
        wired_ = true;
        _button->OnClick().AddListener([this] { RequestRedeemReward(); });
    }
    CheckButtonAvailability();
}

bool FreeRewardUI::IsFreeLabelShown() const {
    // The alpha test tells a label on its way out from one in view, as both can be active: at 0.4
    // it no longer counts as shown.
    return _freeLabel && _freeLabel->GetGameObject().ActiveSelf() && _freeLabel->Alpha() > 0.5f;
}

void FreeRewardUI::CheckButtonAvailability() {
    // Back to timers that hold a window's start, even if a server reply had set an exact end
    // before.
    _shouldCalculateAvailability = true;
    const Account* account = AccountManager::Instance().CurrentAccount.get();
    if (!account) return;
    const FreeRewardAvailability state = FreeRewardAvailability::Of(*account, Values(), NowUtc());
    ToggleButton(state.unlocked);
    // While locked, the label and _shouldWatchAd keep their last values; only the button and timer
    // change.
    if (state.unlocked) {
        _shouldWatchAd = state.watchAd;
        ToggleToFree(!state.watchAd);
    }
    _currentTimer = state.timer;
    _isHourly = state.isHourly;
    ShowTimer(!_currentTimer.empty());
}

void FreeRewardUI::LateUpdate() {
    // countdownEnding_ keeps a timer set by another check from ending a second time while the
    // refresh is still awaited.
    if (_currentTimer.empty() || countdownEnding_) return;
    const seconds left = FreeRewardAvailability::Left(_currentTimer, _isHourly,
                                                      !_shouldCalculateAvailability, NowUtc());
    if (_timerText) _timerText->SetText(CountdownText::Clock(left));
    if (left.count() > 0) return;
    // Cleared before the refresh starts, so the next frame returns at the top instead of starting
    // another one at zero.
    _currentTimer.clear();
    if (!IsFreeLabelShown()) SwitchToFreeText();
    StartCoroutine(EndCountdown());
}

// One refresh and one check, however many frames the refresh takes.
Engine::Task<> FreeRewardUI::EndCountdown() {
    countdownEnding_ = true;
    ++countdownRefreshes_;
    // The check below reads the account's counters, so they have to be refreshed first or it would
    // judge by the old window.
    co_await AccountManager::Instance().UpdateAccount(true);
    countdownEnding_ = false;
    CheckButtonAvailability();
}

void FreeRewardUI::RequestRedeemReward() {
    if (_button && !_button->Interactable()) return;
    // Locked before anything is sent, so a second tap stops at the line above. OnAdEnded or a
    // later check opens the button again.
    ToggleButton(false);
    // Without a dispenser the reward is requested directly, even when an advert is due.
    if (!_shouldWatchAd || !_adDispenser) {
        RedeemReward();
        return;
    }
    _adDispenser->_loadGiveUpSeconds = kAdGiveUpSeconds;
    _adDispenser->InitializeRewardedAds([this] { RedeemReward(); },
                                        [this](AdDispenser::AdEnd end) { OnAdEnded(end); });
}

void FreeRewardUI::OnAdEnded(AdDispenser::AdEnd end) {
    // Only an advert that never loaded is reported; after other ends the button just becomes
    // usable again.
    if (end == AdDispenser::AdEnd::NeverLoaded) ErrorPopup::Show(NoAdError, nullptr);
    ToggleButton(true);
}

void FreeRewardUI::RedeemReward() {
    StartCoroutine(Redeem());
}

Engine::Task<> FreeRewardUI::Redeem() {
    auto reply = co_await DAOAccount::Instance().RedeemCoinReward(AccountId());
    // No reply: locked until the next check (a re-enable or the countdown's end).
    if (!reply) {
        ErrorPopup::Show(NoReplyError, nullptr);
        co_return;
    }
    if (_receiveRewardSFX)
        EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(_receiveRewardSFX, nullptr);
    if (CurrencyAnimation* animation = CurrencyAnimation::Instance(); animation && _button)
        animation->LaunchCurrencyAnimation(false, _button->GetGameObject());
    // Refreshed before the reply is evaluated, because an unreadable next time makes
    // CheckRemainingAvailability fall back on the account's counters.
    co_await AccountManager::Instance().UpdateAccount(true);
    CheckRemainingAvailability(*reply);
}

void FreeRewardUI::CheckRemainingAvailability(const RewardRedeemResponse& reply) {
    // Either count at zero is enough: 3 left today but 0 this hour keeps the button locked from
    // the tap.
    const bool exhausted =
        reply.daily_redemptions_remaining <= 0 || reply.hourly_redemptions_remaining <= 0;
    if (!exhausted) {
        // The redemption just made used the free one, so the next in this window goes through an
        // advert.
        _shouldWatchAd = true;
        ToggleButton(true);
        if (IsFreeLabelShown()) SwitchToAdText();
    }
    const std::string next = reply.next_redeem_time.value_or("");
    if (!ParseUtcDate(next)) {
        // Without a readable end the account's counters decide.
        CheckButtonAvailability();
        return;
    }
    // This time is already the end, so the flag makes Left count straight to it without adding an
    // hour: 15:00 seen at 14:20 gives 2400 seconds. _isHourly is ignored in this mode.
    _currentTimer = next;
    _shouldCalculateAvailability = false;
    ShowTimer(true);
}

void FreeRewardUI::ShowTimer(bool shown) {
    if (_timerText) _timerText->GetGameObject().SetActive(shown);
}

void FreeRewardUI::ToggleButton(bool state) {
    if (_button) _button->SetInteractable(state);
    if (_labelGroup) _labelGroup->SetAlpha(state ? 1.0f : 0.6f);
}

void FreeRewardUI::ToggleToFree(bool state) {
    Engine::OpacityGroup* shown = state ? _freeLabel : _adLabel;
    Engine::OpacityGroup* hidden = state ? _adLabel : _freeLabel;
    for (Engine::OpacityGroup* group : {shown, hidden}) {
        // A swap still running would later reach its callback and hide a label that was just
        // shown.
        if (group) Tweens::KillTarget(group);
    }
    if (shown) {
        shown->GetGameObject().SetActive(true);
        // A stopped fade can leave any alpha behind, so it is set in full.
        shown->SetAlpha(1.0f);
    }
    if (hidden) hidden->GetGameObject().SetActive(false);
}

void FreeRewardUI::SwitchToFreeText() {
    Swap(_adLabel, _freeLabel);
}

void FreeRewardUI::SwitchToAdText() {
    Swap(_freeLabel, _adLabel);
}

// Takes two steps of kSwapSeconds, 0.3 seconds in all: the old label fades out while its text
// moves to y 10, then the new one fades in while its text moves to 0. With either label missing
// nothing changes.
void FreeRewardUI::Swap(Engine::OpacityGroup* outgoing, Engine::OpacityGroup* incoming) {
    if (!outgoing || !incoming) return;
    Tweens::KillTarget(outgoing);
    Tweens::KillTarget(incoming);
    incoming->SetAlpha(0.0f);
    incoming->GetGameObject().SetActive(true);
    Engine::Transform* outText = TextTransform(outgoing);
    Engine::Transform* inText = TextTransform(incoming);
    Engine::Sequence sequence = Tweens::NewSequence();
    sequence.Append(FadeTo(outgoing, 0.0f));
    if (outText) sequence.Join(MoveTextTo(outText, 10.0f));
    // Runs between the two fades. The hidden text is parked at y -5, so it rises into place when
    // its label next comes in.
    sequence.AppendCallback([outgoing, outText] {
        if (outText) {
            const Engine::Vector3 p = outText->LocalPosition();
            outText->SetLocalPosition({p.x, -5.0f, p.z});
        }
        outgoing->GetGameObject().SetActive(false);
    });
    sequence.Append(FadeTo(incoming, 1.0f));
    if (inText) sequence.Join(MoveTextTo(inText, 0.0f));
    // Tied to the incoming label so that KillTarget on it, in a later swap or in ToggleToFree,
    // ends the whole sequence, callback included.
    sequence.SetTarget(incoming);
}

}  // namespace Velmora
