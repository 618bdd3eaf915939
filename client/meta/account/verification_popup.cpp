/*
 * Checks a typed code against the verification id given to Show and announces success through an
 * event instead of calling the sign-up form. A refusal or a missing reply lowers the waiting
 * screen and leaves the popup open for another try.
 */
#include "client/meta/account/verification_popup.hpp"

#include <string>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

void VerificationPopup::Show(int id) {
    _verificationID = id;
    if (_code) _code->SetTextWithoutNotify("");
    Popup::Show();
}

void VerificationPopup::CheckVerificationCode() {
    if (checking_ || !_code) return;
    const std::string& code = _code->GetText();
    // Text that is not a code is ignored without a message, and std::stoi below, which throws on
    // non-numbers, relies on this test.
    if (!AccountRules::IsVerificationCode(code)) return;
    StartCoroutine(Check(std::stoi(code)));
}

Engine::Task<> VerificationPopup::Check(int code) {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) co_return;
    checking_ = true;
    AccountFeedback::Waiting(true);
    auto reply = co_await DAOAccount::Instance().CheckVerification(accounts.CurrentAccount->id,
                                                                   _verificationID, code);
    checking_ = false;
    if (!reply) {
        AccountFeedback::Waiting(false);
        AccountFeedback::Error(AccountFeedback::kUnreachable);
        co_return;
    }
    if (!reply->state) {
        AccountFeedback::Waiting(false);
        co_return;
    }
    // With a subscriber, lowering the waiting screen passes to the handler, as in
    // SignUpPopup::CreateAccount. The count must be read before Invoke.
    auto& confirmed = EventManager::Get<GameEvent::OnVerificationConfirmed>();
    // Nobody to create the account: the waiting screen must not stay up for ever.
    if (confirmed.SubscriberCount() == 0) AccountFeedback::Waiting(false);
    confirmed.Invoke();
    Hide();
}

}  // namespace Velmora
