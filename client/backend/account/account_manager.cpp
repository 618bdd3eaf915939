/*
 * Holds the current account and its tokens, and keeps slow replies from undoing a log-in or
 * log-out. Coroutines note switches_ before they wait and compare it afterwards; SetAccount and
 * Logout raise it when the account changes. A renewal the server refuses can end in Logout, which
 * clears the session and asks for a guest. The guest's credential is read from secure storage on
 * first need and then kept in memory.
 */
#include "client/backend/account/account_manager.hpp"

#include "client/backend/account/dao_account.hpp"
#include "client/backend/account/keystore_manager.hpp"
#include "client/backend/account/secure_storage_manager.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"

namespace Velmora {

using Engine::Log;

AccountManager::AccountManager() {
    DatabaseManager::SetCredentials(this);
}

AccountManager& AccountManager::Instance() {
    static AccountManager instance;
    return instance;
}

void AccountManager::SetAccount(Ref<Account> account) {
    if (!account) return;
    Log::Info("<color=lime>Account ready</color>");
    // The id alone does not identify an account: guest 7 and registered account 7 differ, so going
    // from one to the other counts as a switch.
    const bool same = CurrentAccount && CurrentAccount->id == account->id &&
                      CurrentAccount->IsGuestAccount == account->IsGuestAccount;
    if (!same) ++switches_;
    // Setting a registered account lets the end of its session be told again.
    if (!account->IsGuestAccount) sessionEndTold_ = false;
    CurrentAccount = std::move(account);
    EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(CurrentAccount.get());
}

Engine::Task<> AccountManager::UpdateAccount(bool triggerEvent) {
    if (!CurrentAccount) co_return;
    // Copied before the await, because a log-out while the fetch runs resets CurrentAccount.
    const int id = CurrentAccount->id;
    const bool isGuest = CurrentAccount->IsGuestAccount;
    const std::uint64_t switches = switches_;
    auto account = co_await DAOAccount::Instance().GetAccountFromID(id, isGuest);
    // After a log-in or log-out meanwhile, the reply would bring the previous account back.
    if (!account || switches != switches_) co_return;
    // Assigned directly rather than through SetAccount: this is the same account with newer data,
    // so switches_ stays as it is.
    CurrentAccount = std::move(account);
    if (triggerEvent) EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(CurrentAccount.get());
    Log::Info("<color=lime>Account updated successfully</color>");
}

void AccountManager::Logout() {
    // Raised even when there is no account, so that a fetch under way discards its reply and a
    // late refused renewal does not sign out whoever comes next.
    ++switches_;
    CurrentAccount.reset();
    // The token would otherwise go on being sent after the session ended.
    AccessToken.clear();
    SecureStorageManager::DeleteToken(kRefreshToken);
    SecureStorageManager::DeleteToken(kAccessToken);
    SecureStorageManager::DeleteToken(kIdToken);
    // The account and session tokens are already gone when this runs, so the callback cannot read
    // the old account from here.
    if (onLogout) onLogout();
    Log::Info("<color=lime>Logged out</color>");
    EventManager::Get<GameEvent::OnRequestCreationGuest>().Invoke();
}

void AccountManager::SetAccessToken(std::string token) {
    AccessToken = std::move(token);
    SecureStorageManager::SaveToken(kAccessToken, AccessToken);
    Log::Info("New access token set");
}

void AccountManager::ApplyLevel(int newLevel, int accumulatedXp) {
    if (!CurrentAccount || newLevel <= 0) return;
    CurrentAccount->level = newLevel;
    CurrentAccount->accumulated_xp = accumulatedXp;
}

void AccountManager::SetGuestToken(std::string token) {
    // Saved first, since the next line moves the string away.
    SecureStorageManager::SaveToken(kGuestToken, token);
    guestToken_ = std::optional<std::string>(std::move(token));
}

void AccountManager::DeleteStoredGuest() {
    SecureStorageManager::DeleteToken(kGuestToken);
    // Fills the outer optional with an empty inner one. Assigning std::nullopt would clear the
    // outer one instead, and CurrentGuestToken would read the storage again.
    guestToken_.emplace(std::nullopt);  // known: no guest credential stored
    Engine::PreferenceStore::Main().DeleteKey("GuestID");
    Engine::PreferenceStore::Main().Save();
}

std::optional<std::string> AccountManager::CurrentGuestToken() const {
    if (!guestToken_) {
        auto token = SecureStorageManager::GetToken(kGuestToken);
        guestTokenUnreadable_ = KeystoreManager::LastGetFailed();
        // A failed read is not cached, so the next call tries again. A token that is merely absent
        // is cached as absent below.
        if (guestTokenUnreadable_) return token;
        guestToken_ = std::move(token);
    }
    return *guestToken_;
}

std::string AccountManager::AccountPath(int accountID) const {
    return (IsGuest() ? "/guests/" : "/accounts/") + std::to_string(accountID);
}

Engine::Task<bool> AccountManager::RenewAccessToken() {
    // At start-up there is no account yet: the backend finds it from the refresh token.
    const bool registered = CurrentAccount && !CurrentAccount->IsGuestAccount;
    // -1 stands for no registered account, which covers a current guest as well as start-up.
    const int id = registered ? CurrentAccount->id : -1;
    const std::uint64_t switches = switches_;
    DAOAccount::RenewalReply renewal = co_await DAOAccount::Instance().RenewToken(id);
    const auto& reply = renewal.reply;
    const bool renewed = reply && reply->auth && reply->auth->access_token;
    // The server's answer for an ended session (not a lost connection): it was ended elsewhere
    // (a reset, a deletion, the refresh token used on another device), and every later call
    // would fail too.
    const bool refused = renewal.status == 401;
    // Signs out only if the refused session is still the current one: if the player logged out and
    // in during the await, switches_ has moved and the new session is left alone. A guest's
    // refusal or another failure only returns false.
    if (!renewed && refused && registered && switches == switches_ && !sessionEndTold_) {
        // Set before the callback and Logout, so a further refusal handled while they run is not
        // told twice.
        sessionEndTold_ = true;
        Log::Warning("The server ended the session; signing out to the device's guest");
        // CurrentAccount still holds the ended session during this call; Logout then clears it.
        if (onSessionEnded) onSessionEnded();
        Logout();
    }
    co_return renewed;
}

// Clears memory only. Stored tokens and the GuestID preference stay, and the next request for the
// guest token reads the storage again.
void AccountManager::Reset() {
    CurrentAccount.reset();
    AccessToken.clear();
    guestToken_.reset();
    guestTokenUnreadable_ = false;
    onLogout = nullptr;
    onSessionEnded = nullptr;
    sessionEndTold_ = false;
    switches_ = 0;
    // The constructor does not run again for the single instance, so credentials replaced in the
    // meantime have to be installed here.
    DatabaseManager::SetCredentials(this);
}

}  // namespace Velmora
