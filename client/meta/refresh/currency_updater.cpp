/*
 * Formats an account's balances and writes them to two labels. Start writes the current account's
 * balances once, and the subscription made in Awake repeats this through the same UpdateCurrencies
 * whenever an account update is announced while the component is enabled.
 */
#include "client/meta/refresh/currency_updater.hpp"

#include <cstdio>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

std::string CurrencyUpdater::HardCurrencyText(const Account& account) {
    char amount[32];
    // Paid and bonus money are added before rounding to two decimals, so 0.004 and 0.004 show as
    // 0.01, not 0.00.
    std::snprintf(
        amount, sizeof amount, "%.2f",
        static_cast<double>(account.hard_currency_amount + account.hard_currency_amount_bonus));
    return GlobalVariables::GetRegionalPrice(std::string_view(amount));
}

std::string CurrencyUpdater::SoftCurrencyText(const Account& account) {
    return GlobalVariables::NumberText(account.soft_currency_amount);
}

void CurrencyUpdater::UpdateCurrencies(Account* updatedAccount) {
    if (!updatedAccount) return;
    if (_hardCurrency) _hardCurrency->SetText(HardCurrencyText(*updatedAccount));
    if (_softCurrency) _softCurrency->SetText(SoftCurrencyText(*updatedAccount));
}

// Shows an account that was loaded before this component subscribed; with none yet, the labels
// stay as they are until the first update.
void CurrencyUpdater::Start() {
    UpdateCurrencies(AccountManager::Instance().CurrentAccount.get());
}

void CurrencyUpdater::Awake() {
    SubscribeWhileEnabled<GameEvent::OnAccountUpdated>(this, &CurrencyUpdater::UpdateCurrencies);
}

}  // namespace Velmora
