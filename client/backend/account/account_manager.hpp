#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/backend/pipeline/session_credentials.hpp"
#include "client/backend/records/account.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// Who the player is, for the whole process: the current account and access token.
// Installs itself as the pipeline's credentials when first used.
class AccountManager : public SessionCredentials {
  public:
    static AccountManager& Instance();

    // Absent until start-up sets it; its IsGuestAccount picks the path forms.
    Ref<Account> CurrentAccount;
    // Sent in the "access_token" header of every request.
    std::string AccessToken;

    // Present account: logs "Account ready", makes it current, raises OnAccountUpdated.
    void SetAccount(Ref<Account> account);
    // Fetches the current account again; the reply becomes current (OnAccountUpdated
    // when triggerEvent). A failed fetch changes nothing.
    Engine::Task<> UpdateAccount(bool triggerEvent = true);
    // Forgets the account and the three session tokens (the guest's own credential
    // stays, so the device's guest can be restored), then raises OnRequestCreationGuest.
    void Logout();
    void SetAccessToken(std::string token);
    // Copies a reply's level and experience into the current account. A level of 0
    // is no level at all (a reply without one), so it changes nothing.
    void ApplyLevel(int newLevel, int accumulatedXp);

    // The guest's credential, issued with the guest and kept in the key store.
    void SetGuestToken(std::string token);
    // Deletes the stored guest: its credential and the "GuestID" preference.
    void DeleteStoredGuest();
    // The last read of the guest's credential could not ask the key store (it is read again
    // next time): an absent credential then does not mean a lost one.
    bool GuestTokenUnreadable() const { return guestTokenUnreadable_; }

    // Grows at every change of account (another id or kind, or a log-out): a reply asked for
    // under an earlier count is about an account that is no longer current.
    std::uint64_t SwitchCount() const { return switches_; }

    // "/guests/{id}" for a guest account, "/accounts/{id}" otherwise.
    std::string AccountPath(int accountID) const;
    bool IsGuest() const { return CurrentAccount && CurrentAccount->IsGuestAccount; }

    // Called by Logout before the guest is requested (the session state empties its
    // cosmetic lists there).
    std::function<void()> onLogout;
    // Called once when the server ends a registered session (its renewal refused), just before
    // the device signs out to its guest: the menu tells the player.
    std::function<void()> onSessionEnded;

    // SessionCredentials
    std::optional<std::string> CurrentAccessToken() const override { return AccessToken; }
    std::optional<std::string> CurrentGuestToken() const override;
    Engine::Task<bool> RenewAccessToken() override;

    // Back to the state of a fresh launch (tests).
    void Reset();

  private:
    AccountManager();

    mutable std::optional<std::optional<std::string>> guestToken_;  // outer: read yet
    mutable bool guestTokenUnreadable_ = false;
    std::uint64_t switches_ = 0;
    bool sessionEndTold_ = false;
};

}  // namespace Velmora
