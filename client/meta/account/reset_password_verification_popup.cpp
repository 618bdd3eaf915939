/*
 * Sends a reset code and a new password to the backend for the current account. Show stores the
 * verification id the request needs, CheckNewPassword raises the waiting screen and validates, and
 * SendReset does the asking. Once the waiting screen is up, the exits of both methods have to
 * lower it again.
 */
#include "client/meta/account/reset_password_verification_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

void ResetPasswordVerificationPopup::Show(int id) {
    _verificationID = id;
    for (Engine::InputField* field : {_code, _newPassword, _newPasswordConfirm})
        if (field) field->SetTextWithoutNotify("");
    Popup::Show();
}

std::optional<std::string> ResetPasswordVerificationPopup::CheckForm() const {
    const std::string& code = _code->GetText();
    const std::string& password = _newPassword->GetText();
    // Emptiness is tested first, so a half-filled form gets the incomplete text and not a
    // complaint about format or strength.
    if (code.empty() || password.empty() || _newPasswordConfirm->GetText().empty())
        return AccountFeedback::kResetIncomplete;
    if (!AccountRules::IsVerificationCode(code)) return AccountFeedback::kResetCodeFormat;
    if (!AccountRules::IsAcceptedPassword(password)) return AccountFeedback::kResetWeakPassword;
    if (password != _newPasswordConfirm->GetText()) return AccountFeedback::kResetMismatch;
    return std::nullopt;
}

void ResetPasswordVerificationPopup::CheckNewPassword() {
    if (busy_) return;
    AccountFeedback::Waiting(true);
    if (std::optional<std::string> error = CheckForm()) {
        AccountFeedback::Error(*error);
        AccountFeedback::Waiting(false);
        return;
    }
    // std::stoi throws on text that does not start with a number, so it must stay behind
    // CheckForm, which has already put the code through IsVerificationCode.
    StartCoroutine(SendReset(std::stoi(_code->GetText())));
}

Engine::Task<> ResetPasswordVerificationPopup::SendReset(int code) {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) {
        AccountFeedback::Waiting(false);
        co_return;
    }
    // Set after the account test: that early exit does not clear it, and a busy_ left true would
    // make CheckNewPassword ignore later presses.
    busy_ = true;
    // A named local: a temporary inside a co_await expression does not survive the suspension.
    std::string password = _newPassword->GetText();
    auto reply = co_await DAOAccount::Instance().CheckPasswordReset(
        accounts.CurrentAccount->id, _verificationID, code, std::move(password));
    busy_ = false;
    if (!reply) {
        AccountFeedback::Error(AccountFeedback::kUnreachable);
    } else if (reply->state) {
        AccountFeedback::Information(reply->message.value_or(""));
        // Only an accepted reset empties the passwords and closes; after a refusal or no reply the
        // form stays as typed for another try.
        _newPassword->SetTextWithoutNotify("");
        _newPasswordConfirm->SetTextWithoutNotify("");
        Hide();
    } else {
        AccountFeedback::Error(reply->error.value_or(reply->message.value_or("")));
    }
    AccountFeedback::Waiting(false);
}

}  // namespace Velmora
