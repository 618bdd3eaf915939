/*
 * Shows the balances, reads the amount to withdraw and sends it on by one of two routes. Confirm
 * stores the amount in _amount, and CheckStripeAccount then either starts SendWithdrawRequest or
 * opens the banking form with it. The account is read afresh from AccountManager at each step, not
 * kept here.
 */
#include "client/meta/withdrawal/withdraw_popup.hpp"

#include <cmath>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/payment/dao_payment.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/withdrawal/banking_information_popup.hpp"
#include "client/meta/withdrawal/withdrawal_outcome.hpp"
#include "client/meta/withdrawal/withdrawal_rules.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

// Two decimals before the regional format is applied: 12.5 becomes "12.50".
std::string Money(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return GlobalVariables::GetRegionalPrice(std::string_view(text));
}

}  // namespace

void WithdrawPopup::Show() {
    // Cleared without a notice, so that resetting the field does not count as typing.
    if (_amountInput) _amountInput->SetTextWithoutNotify("");
    const auto& account = AccountManager::Instance().CurrentAccount;
    const float hard = account ? account->hard_currency_amount : 0.0f;
    const float bonus = account ? account->hard_currency_amount_bonus : 0.0f;
    if (_balanceText) _balanceText->SetText(Money(hard));
    if (_bonusText) _bonusText->SetText(Money(bonus));
    if (_withdrawableText)
        _withdrawableText->SetText(Money(WithdrawalRules::Withdrawable(hard, bonus)));
    Popup::Show();
}

void WithdrawPopup::OnAmountChanged(const std::string& text) {
    const auto amount = WithdrawalRules::ReadAmount(text);
    // Amounts under the minimum are left alone, as they may be the first digits of a larger one.
    if (!amount || *amount < WithdrawalRules::kMinimum || !_amountInput) return;
    const auto& account = AccountManager::Instance().CurrentAccount;
    const double balance = account ? account->hard_currency_amount : 0.0;
    if (*amount > balance) {
        // With a balance of 12.75, typing 20 becomes 12, provided 20 reaches the minimum.
        _amountInput->SetTextWithoutNotify(
            std::to_string(static_cast<long long>(std::floor(balance))));
    }
}

void WithdrawPopup::Confirm() {
    if (sending_ || !_amountInput) return;
    const auto amount = WithdrawalRules::ConfirmableAmount(_amountInput->GetText());
    // An amount that cannot be confirmed leaves the popup open and _amount as it was.
    if (!amount) return;
    _amount = *amount;
    CheckStripeAccount();
    Hide();
}

void WithdrawPopup::CheckStripeAccount() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    if (account && account->is_stripe_connected) {
        StartCoroutine(SendWithdrawRequest());
    } else if (_bankingInformationPopup) {
        _bankingInformationPopup->Show(_amount);
    }
}

Engine::Task<> WithdrawPopup::SendWithdrawRequest() {
    AccountManager& accounts = AccountManager::Instance();
    // Leaves before the flag and the waiting screen are set, so there is nothing to undo.
    if (!accounts.CurrentAccount) co_return;
    sending_ = true;
    AccountFeedback::Waiting(true);
    AttributionManager::TrackEvent(AttributionEventName::CashoutRequestedEvent);
    // The cast to float is exact for whole amounts up to 16,777,216.
    auto reply = co_await DAOPayment::Instance().RetrieveBalanceWithAccount(
        accounts.CurrentAccount->id, static_cast<float>(_amount));
    WithdrawalOutcome::Show(reply.get(), _codePopup);
    // Awaited before sending_ is cleared, so the next Confirm finds the refreshed account.
    co_await AccountManager::Instance().UpdateAccount(true);
    AccountFeedback::Waiting(false);
    sending_ = false;
}

std::string WithdrawPopup::LogText() const {
    return _withdrawableText ? "withdrawable " + _withdrawableText->GetText() : "";
}

}  // namespace Velmora
