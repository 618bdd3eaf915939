/*
 * Reacts to each edit of the referral field by setting the mark beside it and the sign-up button.
 * An edit raises generation_, then either settles the outcome on the spot or starts Check with its
 * own copy of the text and the number it belongs to. When the reply arrives, that number decides
 * whether it may still touch the icon and the button.
 */
#include "client/meta/account/referral_checker.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/password_requirements_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

using namespace Engine;

void ReferralChecker::Bind() {
    if (_input)
        _input->OnValueChanged().AddListener(
            [this](const std::string& code) { OnChangedReferral(code); });
}

void ReferralChecker::OnChangedReferral(const std::string& code) {
    ++generation_;  // a reply for an earlier text changes nothing
    if (code.empty()) {
        SetIcon(false, true);
        if (_signupButton) _signupButton->SetInteractable(true);
        return;
    }
    // Locked before the length test, so a wrong length and a pending request both leave sign-up
    // off until a reply accepts the code or the field is emptied.
    if (_signupButton) _signupButton->SetInteractable(false);
    if (!AccountRules::HasReferralLength(code)) {
        SetIcon(false, false);
        return;
    }
    StartCoroutine(Check(code, generation_));
}

Task<> ReferralChecker::Check(std::string code, std::uint64_t generation) {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) co_return;
    // Sampled before the wait and compared after it, so a reply asked for under one account is
    // dropped if the count has moved.
    const std::uint64_t switches = accounts.SwitchCount();
    checking_ = true;
    if (_input) _input->SetReadOnly(true);
    auto reply = co_await DAOAccount::Instance().CheckReferralCode(accounts.CurrentAccount->id,
                                                                   std::move(code));
    // Undone before the staleness test below, so a dropped reply still unlocks the input.
    checking_ = false;
    if (_input) _input->SetReadOnly(false);
    if (generation != generation_ || switches != accounts.SwitchCount()) co_return;
    if (!reply) {
        SetIcon(false, false);
        AccountFeedback::Error(AccountFeedback::kReferralUnverified);
        co_return;
    }
    SetIcon(true, reply->state);
    if (_signupButton) _signupButton->SetInteractable(reply->state);
}

void ReferralChecker::SetIcon(bool shown, bool valid) {
    if (!_checkIcon) return;
    PasswordRequirementsUI::Mark(_checkIcon, valid, _validSprite, _wrongSprite);
    _checkIcon->GetGameObject().SetActive(shown);
}

}  // namespace Velmora
