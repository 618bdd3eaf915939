#include "client/meta/account/delete_account_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/toggle.hpp"

namespace Velmora {

void DeleteAccountPopup::Show() {
    if (_confirmToggle) _confirmToggle->SetIsOnWithoutNotify(false);
    SetButtonUsable(false);
    Popup::Show();
}

void DeleteAccountPopup::SetToggle(bool state) {
    if (!deleting_) SetButtonUsable(state);
}

void DeleteAccountPopup::SetButtonUsable(bool usable) {
    if (_deleteButton) _deleteButton->SetInteractable(usable);
    if (_deleteButtonCG) _deleteButtonCG->SetAlpha(usable ? 1.0f : kInertOpacity);
}

void DeleteAccountPopup::DeleteAccount() {
    AccountManager& accounts = AccountManager::Instance();
    if (deleting_ || !accounts.CurrentAccount || accounts.IsGuest()) return;
    if (_confirmToggle && !_confirmToggle->IsOn()) return;
    deleting_ = true;
    SetButtonUsable(false);
    AccountFeedback::Waiting(true);
    StartCoroutine(SendDeletion(accounts.CurrentAccount->id));
}

Engine::Task<> DeleteAccountPopup::SendDeletion(int accountID) {
    auto reply = co_await DAOAccount::Instance().DeleteAccount(accountID);
    deleting_ = false;
    if (reply && reply->state) {
        Hide();
        // The refresh after the guest comes back releases the waiting screen.
        AccountManager::Instance().Logout();
        co_return;
    }
    AccountFeedback::Error(AccountFeedback::kDeletionFailed);
    AccountFeedback::Waiting(false);
    SetButtonUsable(!_confirmToggle || _confirmToggle->IsOn());
}

}  // namespace Velmora
