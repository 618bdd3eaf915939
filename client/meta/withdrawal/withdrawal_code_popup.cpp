/*
 * Asks the player for the code a held withdrawal waits on and sends it to the server. Confirm
 * checks the typed text and starts the SendCode coroutine, which hands the reply to
 * WithdrawalOutcome; that may call Show on this same popup again when the server still wants a
 * code. sending_ covers the whole round trip, account refresh included, and presses made meanwhile
 * are ignored.
 */
#include "client/meta/withdrawal/withdrawal_code_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/payment/dao_payment.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/withdrawal/withdrawal_outcome.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void WithdrawalCodePopup::Show(const std::string& message) {
    if (_message) _message->SetText(message);
    // Without notify, so emptying the field does not run its value-changed listeners.
    if (_code) _code->SetTextWithoutNotify("");
    Popup::Show();
}

void WithdrawalCodePopup::Confirm() {
    if (sending_ || !_code || !AccountRules::IsVerificationCode(_code->GetText())) return;
    StartCoroutine(SendCode(std::stoi(_code->GetText())));
}

Engine::Task<> WithdrawalCodePopup::SendCode(int code) {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) co_return;
    sending_ = true;
    AccountFeedback::Waiting(true);
    auto reply =
        co_await DAOPayment::Instance().ConfirmWithdrawal(accounts.CurrentAccount->id, code);
    const auto shown = WithdrawalOutcome::Show(reply.get(), this);
    // Only a completed withdrawal closes the popup; a missing reply, an error or another request
    // for a code leaves it as it is.
    if (shown == WithdrawalOutcome::Shown::Information) Hide();
    co_await AccountManager::Instance().UpdateAccount(true);
    AccountFeedback::Waiting(false);
    sending_ = false;
}

std::string WithdrawalCodePopup::LogText() const {
    return _message ? _message->GetText() : "";
}

}  // namespace Velmora
