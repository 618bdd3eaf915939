/*
 * Registers a guest through two backend requests with a confirmation between them. SignUp
 * validates the form and starts AskForCode, whose positive id opens the verification popup; the
 * event raised there leads back to OnVerificationConfirmed, which starts CreateAccount with what
 * then stands in the form. Both requests share busy_, so one cannot start while the other is
 * pending. The waiting screen is handed from step to step, so a step that ends the flow early has
 * to lower it.
 */
#include "client/meta/account/sign_up_popup.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/verification_popup.hpp"
#include "engine/core/application.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"

namespace Velmora {

Engine::SceneSingleton<SignUpPopup> SignUpPopup::instance_;

// These texts are functions rather than constants, so each one is looked up again at every call.
std::string SignUpPopup::FieldError() {
    return AccountFeedback::Localized("Account_FieldError", "Please fill in every field.");
}
// The limits are written out in the text, so a change to AccountRules::IsValidUsername has to be
// repeated here.
std::string SignUpPopup::UsernameError() {
    return AccountFeedback::Localized(
        "Account_UsernameError", "Your username needs 3 to 20 letters, digits, '_', '.' or '-'.");
}
std::string SignUpPopup::ValidEmailError() {
    return AccountFeedback::Localized("Account_ValidEmailError",
                                      "Please enter a valid e-mail address.");
}
std::string SignUpPopup::PasswordSecurityError() {
    return AccountFeedback::Localized("Account_PasswordSecurityError",
                                      "Your password does not meet the minimum security criteria.");
}
std::string SignUpPopup::ConfirmPasswordError() {
    return AccountFeedback::Localized("Account_ConfirmPasswordError",
                                      "The two passwords are not the same.");
}
std::string SignUpPopup::TosError() {
    return AccountFeedback::Localized("Account_TosError", "Please accept the terms of service.");
}
std::string SignUpPopup::PpError() {
    return AccountFeedback::Localized("Account_PpError", "Please accept the privacy policy.");
}

void SignUpPopup::Awake() {
    // An instance whose claim fails leaves before subscribing, so one confirmed code does not
    // start CreateAccount in two popups.
    if (!instance_.Claim(*this)) return;
    SubscribeWhileEnabled<GameEvent::OnVerificationConfirmed>(
        this, &SignUpPopup::OnVerificationConfirmed);
}

void SignUpPopup::OnDestroy() {
    instance_.Release(*this);
    Popup::OnDestroy();
}

std::optional<std::string> SignUpPopup::CheckForm() const {
    const std::string& email = _email->GetText();
    const std::string& username = _username->GetText();
    const std::string& password = _password->GetText();
    if (email.empty() || username.empty() || password.empty() ||
        _confirmPassword->GetText().empty()) {
        return FieldError();
    }
    // Checked here, so a name the server refuses never costs a mailed code.
    if (!AccountRules::IsValidUsername(username)) return UsernameError();
    if (!AccountRules::IsValidEmail(email)) return ValidEmailError();
    if (!AccountRules::IsAcceptedPassword(password)) return PasswordSecurityError();
    // Compared after the strength test: two different weak passwords get the security text first,
    // and the mismatch shows once the first password is accepted.
    if (password != _confirmPassword->GetText()) return ConfirmPasswordError();
    if (!_TOSToggle->IsOn()) return TosError();
    if (!_PPToggle->IsOn()) return PpError();
    return std::nullopt;
}

void SignUpPopup::SignUp() {
    if (busy_) return;
    AccountFeedback::Waiting(true);
    if (std::optional<std::string> error = CheckForm()) {
        AccountFeedback::Error(*error);
        AccountFeedback::Waiting(false);
        return;
    }
    // From here the waiting screen belongs to AskForCode, which lowers it on both of its exits.
    StartCoroutine(AskForCode());
}

Engine::Task<> SignUpPopup::AskForCode() {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) {
        AccountFeedback::Waiting(false);
        co_return;
    }
    // Set after the account test, since that exit would leave it true and block both SignUp and
    // OnVerificationConfirmed.
    busy_ = true;
    // Named locals: a temporary inside a co_await expression does not survive the suspension.
    std::string email = _email->GetText();
    auto reply = co_await DAOAccount::Instance().AskForVerification(accounts.CurrentAccount->id,
                                                                    std::move(email));
    busy_ = false;
    // The helper gets a plain pointer, null when no reply came, while reply keeps ownership. Only
    // an id above zero opens the next popup.
    const int verification = AccountFeedback::VerificationIdOrError(reply.get());
    if (verification > 0 && _verificationPopup) _verificationPopup->Show(verification);
    AccountFeedback::Waiting(false);
}

void SignUpPopup::OnVerificationConfirmed() {
    // Called from inside VerificationPopup::Check while it invokes the event, with the waiting
    // screen still up from there.
    if (busy_) return;
    StartCoroutine(CreateAccount());
}

Engine::Task<> SignUpPopup::CreateAccount() {
    AccountManager& accounts = AccountManager::Instance();
    // Only a guest can be converted. The waiting screen was raised by the verification popup, so
    // it is lowered here even though this method did not raise it.
    if (!accounts.CurrentAccount || !accounts.IsGuest()) {
        AccountFeedback::Waiting(false);
        co_return;
    }
    busy_ = true;
    std::string username = _username->GetText();
    std::string email = _email->GetText();
    std::string password = _password->GetText();
    // The referral field is optional: without one, an empty code is sent.
    std::string referral = _referral ? _referral->GetText() : std::string();
    auto reply = co_await DAOAccount::Instance().CreateAccountFromGuest(
        accounts.CurrentAccount->id, std::move(username), std::move(email), std::move(password),
        std::move(referral));
    busy_ = false;
    // An accepted reply that carries no account counts as a failure too, because the steps below
    // install that account. The form keeps its text and the stored guest is untouched.
    if (!reply || !reply->state || !reply->user_account) {
        AccountFeedback::Error(AccountFeedback::kSignUpFailed);
        AccountFeedback::Waiting(false);
        co_return;
    }
    // The account and the session's cosmetics are replaced before the events go out, so a listener
    // that reads them finds the registered player and not the guest.
    accounts.SetAccount(reply->user_account);
    if (SessionManager* session = SessionManager::Instance()) {
        session->SetCosmetics(reply->owned_cosmetics, reply->equipped_cosmetics);
        session->ResetMatchData();
    }
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    // Deleted only once the conversion has succeeded and the new account is set; the failure exits
    // above leave the stored guest in place.
    accounts.DeleteStoredGuest();
    EventManager::Get<GameEvent::OnSignin>().Invoke();
    AttributionManager::TrackEvent(AttributionEventName::RegisterUserEvent);
    AccountFeedback::CheckSessionKept();
    // The passwords are not kept once they are used.
    _password->SetTextWithoutNotify("");
    _confirmPassword->SetTextWithoutNotify("");
    Hide();
}

// A page called "terms" gives the server URL followed by "/pages/terms"; with no URL configured,
// only that path is returned.
std::string SignUpPopup::PageUrl(const std::string& page) {
    return DatabaseManager::GetServerUrl().value_or("") + "/pages/" + page;
}

void SignUpPopup::OpenWebPage(const std::string& url) {
    Engine::Application::OpenUrl(url);
}

void SignUpPopup::OpenNormalWebPage(const std::string& url) {
    Engine::Application::OpenUrl(url);
}

}  // namespace Velmora
