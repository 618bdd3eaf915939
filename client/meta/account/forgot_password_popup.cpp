#include "client/meta/account/forgot_password_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/reset_password_verification_popup.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

void ForgotPasswordPopup::Show() {
    if (_email) _email->SetTextWithoutNotify("");
    Popup::Show();
}

void ForgotPasswordPopup::SendEmail() {
    if (busy_) return;
    AccountFeedback::Waiting(true);
    const std::string& email = _email->GetText();
    if (email.empty()) {
        AccountFeedback::Error(AccountFeedback::kResetIncomplete);
    } else if (!AccountRules::IsValidEmail(email)) {
        AccountFeedback::Error(AccountFeedback::kResetEmailFormat);
    } else {
        StartCoroutine(AskForReset());
        return;
    }
    AccountFeedback::Waiting(false);
}

Engine::Task<> ForgotPasswordPopup::AskForReset() {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) {
        AccountFeedback::Waiting(false);
        co_return;
    }
    busy_ = true;
    // A named local: a temporary inside a co_await expression does not survive the suspension.
    std::string email = _email->GetText();
    auto reply = co_await DAOAccount::Instance().AskForPasswordReset(accounts.CurrentAccount->id,
                                                                     std::move(email));
    busy_ = false;
    const int verification = AccountFeedback::VerificationIdOrError(reply.get());
    if (verification > 0) {
        if (_resetVerificationPopup) _resetVerificationPopup->Show(verification);
        Hide();
    }
    AccountFeedback::Waiting(false);
}

}  // namespace Velmora
