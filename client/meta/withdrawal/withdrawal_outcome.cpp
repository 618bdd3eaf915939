/*
 * Turns a withdrawal's reply into one reaction on screen and returns which one it was, so the
 * calling form can decide whether to close. The cases are tested in a fixed order, no reply,
 * refusal, held for a code, completed, and the first that fits returns, so the completion event is
 * tracked only when none of the others applied.
 */
#include "client/meta/withdrawal/withdrawal_outcome.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/records/standard_response.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/withdrawal/withdrawal_code_popup.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

WithdrawalOutcome::Shown WithdrawalOutcome::Show(const StandardResponse* reply,
                                                 WithdrawalCodePopup* codePopup) {
    if (!reply) {
        Engine::Log::Warning("Withdrawal: no reply");
        return Shown::Nothing;
    }
    const std::string error = reply->error.value_or("");
    // Either sign is a refusal; one that comes without error text shows kUnreachable rather than
    // an empty message.
    if (!error.empty() || !reply->state) {
        AccountFeedback::Error(error.empty() ? AccountFeedback::kUnreachable : error);
        return Shown::Error;
    }
    if (reply->needs_confirmation) {
        // The code popup passes itself here, so a repeated request replaces its message and
        // empties its field. Without a popup the message is still shown, and the caller still gets
        // CodeAsked.
        if (codePopup) {
            codePopup->Show(reply->message.value_or(""));
        } else {
            AccountFeedback::Information(reply->message.value_or(""));
        }
        return Shown::CodeAsked;
    }
    AccountFeedback::Information(reply->message.value_or(""));
    AttributionManager::TrackEvent(AttributionEventName::CashoutCompletedEvent);
    return Shown::Information;
}

}  // namespace Velmora
