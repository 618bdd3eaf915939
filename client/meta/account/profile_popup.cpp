#include "client/meta/account/profile_popup.hpp"

#include <charconv>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/results/leaderboard_ranking.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

Engine::SceneSingleton<ProfilePopup> ProfilePopup::instance_;

void ProfilePopup::Awake() {
    if (!instance_.Claim(*this)) return;
    SubscribeWhileEnabled<GameEvent::OnAccountUpdated>(this, &ProfilePopup::OnAccountUpdated);
}

void ProfilePopup::OnDestroy() {
    instance_.Release(*this);
    Popup::OnDestroy();
}

std::string ProfilePopup::DisplayName(const Account& account) {
    if (account.IsGuestAccount) return "Guest_" + std::to_string(account.id);
    return LeaderboardRanking::EscapeRichText(account.login.value_or(""));
}

std::string ProfilePopup::GeneralNumber(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

void ProfilePopup::Show() {
    OnAccountUpdated(AccountManager::Instance().CurrentAccount.get());
    Popup::Show();
}

void ProfilePopup::OnAccountUpdated(Account* account) {
    if (!account) return;
    const bool guest = account->IsGuestAccount;
    if (_username) _username->SetText(DisplayName(*account));
    if (_hardCurrencyTotal)
        _hardCurrencyTotal->SetText(
            GlobalVariables::GetRegionalPrice(account->hard_currency_amount_won));
    if (_softCurrencyTotal)
        _softCurrencyTotal->SetText(GeneralNumber(account->soft_currency_amount_won));
    if (_totalWin) _totalWin->SetText(GeneralNumber(static_cast<float>(account->total_wins)));
    if (_guestAccountButtons) _guestAccountButtons->SetActive(guest);
    if (_signUpAccountButtons) _signUpAccountButtons->SetActive(!guest);
    if (_customizationButton) _customizationButton->GetGameObject().SetActive(!guest);
}

void ProfilePopup::OpenCustomization() {
    if (customization_) customization_();
}

void ProfilePopup::Logout() {
    AccountManager& accounts = AccountManager::Instance();
    if (loggingOut_ || !accounts.CurrentAccount || accounts.IsGuest()) return;
    StartCoroutine(SendLogout());
}

Engine::Task<> ProfilePopup::SendLogout() {
    loggingOut_ = true;
    AccountFeedback::Waiting(true);
    // The reply does not matter: the device signs out either way.
    co_await DAOAccount::Instance().Logout();
    loggingOut_ = false;
    AccountManager::Instance().Logout();
    AttributionManager::TrackEvent(AttributionEventName::LogoutEvent);
}

std::string ProfilePopup::LogText() const {
    return _username ? _username->GetText() : "";
}

}  // namespace Velmora
