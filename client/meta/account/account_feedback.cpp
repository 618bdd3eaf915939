/*
 * Puts account messages in front of the player through the event bus and the shared popup, and
 * writes errors and information to the log when no popup exists. CheckSessionKept and
 * VerificationIdOrError do their checks first and report through the same two message methods.
 */
#include "client/meta/account/account_feedback.hpp"

#include "client/backend/account/secure_storage_manager.hpp"
#include "client/backend/records/standard_response.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/ui/information_popup.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

void AccountFeedback::Waiting(bool shown) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(shown);
}

void AccountFeedback::Error(const std::string& message) {
    if (InformationPopup* popup = InformationPopup::Instance()) {
        popup->DisplayError(message);
    } else {
        Engine::Log::Warning("No information popup for: " + message);
    }
}

void AccountFeedback::Information(const std::string& message) {
    if (InformationPopup* popup = InformationPopup::Instance()) {
        popup->DisplayInformation(message);
    } else {
        Engine::Log::Info("No information popup for: " + message);
    }
}

void AccountFeedback::CheckSessionKept() {
    static bool told = false;
    // A missing token and an empty one count the same, and either of the two being absent is
    // enough for the warning.
    const bool kept = !SecureStorageManager::GetToken(kRefreshToken).value_or("").empty() &&
                      !SecureStorageManager::GetToken(kAccessToken).value_or("").empty();
    if (kept || told) return;
    told = true;
    Engine::Log::Error("The key store did not keep the session tokens");
    Information(kSessionNotKept);
}

std::string AccountFeedback::Localized(const char* key, const char* english) {
    const Engine::Localization& l10n = Engine::Localization::Main();
    // Has is asked first, so a missing key yields the English text rather than whatever Get gives
    // for it.
    if (!l10n.Has("Menu_General", key)) return english;
    return l10n.Get("Menu_General", key);
}

int AccountFeedback::VerificationIdOrError(const StandardVerification* reply) {
    if (!reply) {
        Error(kUnreachable);
    } else if (reply->error && !reply->error->empty()) {
        // Checked before the id, so a reply carrying both an error and id 12 still counts as
        // refused.
        Error(*reply->error);
    } else if (reply->verification_id <= 0) {
        // A refusal without the form's own text (a lost guest credential, a server fault).
        Error(kUnreachable);
    } else {
        return reply->verification_id;
    }
    return 0;
}

}  // namespace Velmora
