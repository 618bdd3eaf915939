#include "client/meta/account/log_in_popup.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/forgot_password_popup.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

std::string LogInPopup::FieldError() {
    return SignUpPopup::FieldError();
}

std::string LogInPopup::UserError() {
    return AccountFeedback::Localized("Account_UserError", "Wrong e-mail or password.");
}

void LogInPopup::LogIn() {
    if (busy_) return;
    AccountFeedback::Waiting(true);
    if (_email->GetText().empty() || _password->GetText().empty()) {
        AccountFeedback::Error(FieldError());
        AccountFeedback::Waiting(false);
        return;
    }
    StartCoroutine(SendLogIn());
}

Engine::Task<> LogInPopup::SendLogIn() {
    busy_ = true;
    // Named locals: a temporary inside a co_await expression does not survive the suspension.
    std::string email = _email->GetText();
    std::string password = _password->GetText();
    auto reply = co_await DAOAccount::Instance().Login(std::move(email), std::move(password));
    busy_ = false;
    if (!reply || !reply->state || !reply->user_account) {
        AccountFeedback::Error(UserError());
        AccountFeedback::Waiting(false);
        co_return;
    }
    if (SessionManager* session = SessionManager::Instance()) {
        session->SetCosmetics(reply->owned_cosmetics, reply->equipped_cosmetics);
        session->ResetMatchData();
    }
    AccountManager::Instance().SetAccount(reply->user_account);
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    EventManager::Get<GameEvent::OnSignin>().Invoke();
    AttributionManager::TrackEvent(AttributionEventName::LoginEvent);
    AccountFeedback::CheckSessionKept();
    _password->SetTextWithoutNotify("");
    Hide();
}

void LogInPopup::ForgotPassword() {
    if (_forgotPasswordPopup) _forgotPasswordPopup->Show();
}

}  // namespace Velmora
