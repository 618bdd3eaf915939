/*
 * Turns account and guest operations into backend requests and hands back the parsed replies. A
 * typical coroutine builds its path from the ids, sends it with or without a JSON body, and
 * returns the record. Sign-up, log-in and token renewal also write tokens to secure storage and
 * pass the access token to AccountManager, so the two are updated together. GetStartUpInfo,
 * GetGuest and RenewToken send through DatabaseManager directly because they need the reply's
 * status beside its record.
 */
#include "client/backend/account/dao_account.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/secure_storage_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"

// Paths and bodies are named locals, never temporaries inside a co_await expression:
// this compiler does not keep such temporaries safely across the suspension.

namespace Velmora {
namespace {

using Engine::Task;

std::string Id(int id) {
    return std::to_string(id);
}

// Keeps the session tokens of a successful sign-up or log-in.
void StoreSession(const Ref<StandardLogin>& reply) {
    // An absent reply, a refused one or one without tokens leaves the session as it was, so a
    // failed log-in does not overwrite tokens saved earlier.
    if (!reply || !reply->state || !reply->tokens) return;
    const Token& tokens = *reply->tokens;
    // A token the reply lacks is passed on as empty text instead of being skipped, so all three
    // saves come from the same reply and do not mix two sessions.
    SecureStorageManager::SaveToken(kRefreshToken, tokens.refresh_token.value_or(""));
    SecureStorageManager::SaveToken(kAccessToken, tokens.access_token.value_or(""));
    SecureStorageManager::SaveToken(kIdToken, tokens.id_token.value_or(""));
    AccountManager::Instance().SetAccessToken(tokens.access_token.value_or(""));
}

}  // namespace

DAOAccount& DAOAccount::Instance() {
    // Built on the first call; the language makes that first construction happen once even when
    // threads race for it.
    static DAOAccount instance;
    return instance;
}

Task<Ref<StartupData>> DAOAccount::GetStartUpInfo(int accountID) {
    // Only -1 takes the accounts path; every other id is treated as a guest's, so 7 gives
    // "/guests/7/startup".
    std::string path =
        accountID == -1 ? "/accounts/-1/startup" : "/guests/" + Id(accountID) + "/startup";
    // The path is not moved here because ParseReply needs it after the wait.
    Response reply = co_await DatabaseManager::SendRequest("GET", path, std::nullopt, true);
    auto data = ParseReply<Ref<StartupData>>(reply, path, true);
    // The status travels inside the record, so a reply that gives no record gives the caller no
    // status either.
    if (data) data->status = reply.status;
    co_return data;
}

Task<Ref<Account>> DAOAccount::CreateGuestAccount() {
    auto account = co_await SendRequest<Ref<Account>>("POST", "/guests", std::nullopt, false);
    // A failed creation ends before any preference is written, so an earlier GuestID stays in
    // place.
    if (!account) co_return account;
    account->IsGuestAccount = true;
    // The credential goes to the key store and nowhere else.
    if (account->guest_token) {
        // The manager must read the credential before the reset below clears it. After that the
        // returned record no longer carries it.
        AccountManager::Instance().SetGuestToken(*account->guest_token);
        account->guest_token.reset();
    } else {
        // The missing credential is only logged: the guest's id is still kept and the record still
        // returned.
        Engine::Log::Warning("The new guest came without its credential");
    }
    auto& preferences = Engine::PreferenceStore::Main();
    preferences.SetInt("GuestID", account->id);
    preferences.Save();
    co_return account;
}

Task<Ref<Account>> DAOAccount::GetAccountFromID(int accountID, bool isGuestAccount) {
    // The flag alone picks the resource: id 12 is "/guests/12" with it and "/accounts/12" without
    // it.
    std::string path = (isGuestAccount ? "/guests/" : "/accounts/") + Id(accountID);
    auto account = co_await SendRequest<Ref<Account>>("GET", std::move(path), std::nullopt, false);
    // The flag is only ever raised here; for a regular account the record keeps what parsing gave
    // it.
    if (account && isGuestAccount) account->IsGuestAccount = true;
    co_return account;
}

Task<DAOAccount::GuestReply> DAOAccount::GetGuest(int guestID) {
    std::string path = "/guests/" + Id(guestID);
    Response r = co_await DatabaseManager::SendRequest("GET", path, std::nullopt, false);
    // The status counts only when the response holds data; otherwise it becomes 0, which callers
    // read as no reply. A reply that has data but cannot be parsed still reports its status, with
    // the account absent.
    GuestReply reply{ParseReply<Ref<Account>>(r, path, false), r.responseData ? r.status : 0};
    if (reply.account) reply.account->IsGuestAccount = true;
    co_return reply;
}

Task<Ref<StandardLogin>> DAOAccount::CreateAccountFromGuest(int guestID, std::string username,
                                                            std::string email, std::string password,
                                                            std::string referral) {
    // All four fields come from strings, so swapping two would still compile; keep them in the
    // order of the body's fields.
    SignUpBody body{std::move(username), std::move(email), std::move(password),
                    std::move(referral)};
    std::string path = "/accounts/guests/" + Id(guestID);
    auto reply = co_await SendRequestWith<Ref<StandardLogin>>("POST", std::move(path), body, true);
    // Runs before the reply is handed back, so the caller resumes with the tokens already passed
    // to storage and to the manager.
    StoreSession(reply);
    co_return reply;
}

Task<Ref<StandardResponse>> DAOAccount::CheckReferralCode(int guestID, std::string referralCode) {
    ReferralCodeBody body{std::move(referralCode)};
    // This check sits under "/guests/", unlike the e-mail verification below, which sits under
    // "/accounts/guests/".
    std::string path = "/guests/" + Id(guestID) + "/verification/referral_code";
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

Task<Ref<StandardVerification>> DAOAccount::AskForVerification(int guestID, std::string email) {
    EmailBody body{std::move(email)};
    // The same path, followed by a verification's id, is where CheckVerification sends the code.
    std::string path = "/accounts/guests/" + Id(guestID) + "/verification";
    co_return co_await SendRequestWith<Ref<StandardVerification>>("POST", std::move(path), body,
                                                                  true);
}

Task<Ref<StandardResponse>> DAOAccount::CheckVerification(int guestID, int verificationID,
                                                          int verificationCode) {
    VerificationCodeBody body{verificationCode};
    // The verification's id goes in the path and the code in the body: guest 5 with verification 9
    // gives "/accounts/guests/5/verification/9".
    std::string path = "/accounts/guests/" + Id(guestID) + "/verification/" + Id(verificationID);
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

Task<Ref<StandardLogin>> DAOAccount::Login(std::string email, std::string password) {
    LoginBody body{std::move(email), std::move(password)};
    auto reply =
        co_await SendRequestWith<Ref<StandardLogin>>("POST", "/accounts/login", body, true);
    // Shares the sign-up's rule: only an accepted reply with tokens replaces the session.
    StoreSession(reply);
    co_return reply;
}

// Only tells the backend. The stored tokens and the manager's access token are not touched here,
// so signing out on the device is left to the caller.
Task<Ref<StandardResponse>> DAOAccount::Logout() {
    // One attempt and no wait for the network: the device signs out whatever the answer.
    co_return co_await SendRequest<Ref<StandardResponse>>("POST", "/accounts/logout", std::nullopt,
                                                          false, RequestKind::SingleAttempt);
}

// Sends the request and nothing more; local tokens and preferences stay as they are, even when the
// backend accepts.
Task<Ref<StandardResponse>> DAOAccount::DeleteAccount(int accountID) {
    std::string path = "/accounts/" + Id(accountID);
    co_return co_await SendRequest<Ref<StandardResponse>>("DELETE", std::move(path), std::nullopt,
                                                          false);
}

// Renews through RenewToken and drops the status. A caller that must tell a refusal from a lost
// connection needs RenewToken itself.
Task<Ref<StandardRefreshToken>> DAOAccount::RefreshToken(int accountID) {
    RenewalReply renewal = co_await RenewToken(accountID);
    co_return renewal.reply;
}

Task<DAOAccount::RenewalReply> DAOAccount::RenewToken(int accountID) {
    // Both tokens are read from secure storage at the time of the call, not from the manager.
    RefreshTokenBody body{SecureStorageManager::GetToken(kRefreshToken),
                          SecureStorageManager::GetToken(kAccessToken)};
    std::string path = "/accounts/" + Id(accountID) + "/refresh-token";
    // DatabaseManager takes the body as text, so the record is written to JSON here.
    std::optional<std::string> text = WriteJson(body);
    Response r = co_await DatabaseManager::SendRequest("POST", path, std::move(text), false,
                                                       RequestKind::TokenRenewal);
    // The status is kept apart from the record, so it survives a reply that could not be parsed.
    RenewalReply renewal{ParseReply<Ref<StandardRefreshToken>>(r, path, false), r.status};
    const auto& reply = renewal.reply;
    // Each level is checked before the next is read. Without a new access token nothing is
    // written, the old tokens stay, and the caller still gets the status.
    if (!reply || !reply->auth || !reply->auth->access_token) {
        Engine::Log::Error("Access token renewal failed");
        co_return renewal;
    }
    // Renewal replaces the access and ID tokens only; the stored refresh token is left alone and
    // serves the next renewal too.
    SecureStorageManager::SaveToken(kAccessToken, *reply->auth->access_token);
    SecureStorageManager::SaveToken(kIdToken, reply->auth->id_token.value_or(""));
    // Keeps the manager in step with the storage; without it the manager would go on holding the
    // token from before the renewal.
    AccountManager::Instance().SetAccessToken(*reply->auth->access_token);
    co_return renewal;
}

Task<Ref<StandardVerification>> DAOAccount::AskForPasswordReset(int guestID, std::string email) {
    EmailBody body{std::move(email)};
    // Goes through the guest, not an account id. CheckPasswordReset adds the verification's id to
    // this same path.
    std::string path = "/accounts/guests/" + Id(guestID) + "/passwordreset";
    co_return co_await SendRequestWith<Ref<StandardVerification>>("POST", std::move(path), body,
                                                                  true);
}

Task<Ref<StandardResponse>> DAOAccount::CheckPasswordReset(int guestID, int verificationID,
                                                           int verificationCode,
                                                           std::string newPassword) {
    // The new password travels with the code in one body, so a single request both proves the code
    // and carries the change.
    PasswordResetBody body{verificationCode, std::move(newPassword)};
    std::string path = "/accounts/guests/" + Id(guestID) + "/passwordreset/" + Id(verificationID);
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

Task<Ref<RewardRedeemResponse>> DAOAccount::RedeemCoinReward(int accountID) {
    // AccountPath chooses the prefix here, while the level rewards below are fixed to
    // "/accounts/".
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/rewards/shop/redeem";
    co_return co_await SendRequest<Ref<RewardRedeemResponse>>("POST", std::move(path), std::nullopt,
                                                              false);
}

Task<Ref<LevelRedeemResponse>> DAOAccount::RedeemLevel(int accountID, int levelID) {
    // Account 7 redeeming level 3 posts to "/accounts/7/rewards/levels/3/redeem", without a body.
    std::string path = "/accounts/" + Id(accountID) + "/rewards/levels/" + Id(levelID) + "/redeem";
    co_return co_await SendRequest<Ref<LevelRedeemResponse>>("POST", std::move(path), std::nullopt,
                                                             true);
}

Task<Ref<LevelRedeemResponse>> DAOAccount::RedeemAllLevels(int accountID) {
    // One request covers all levels and answers with the same record type as a single one.
    std::string path = "/accounts/" + Id(accountID) + "/rewards/levels/redeemall";
    co_return co_await SendRequest<Ref<LevelRedeemResponse>>("POST", std::move(path), std::nullopt,
                                                             true);
}

Task<Array<Quest>> DAOAccount::GetActiveQuests() {
    auto& accounts = AccountManager::Instance();
    // Without a current account no request is sent, and the caller gets an absent array, not an
    // empty one.
    if (!accounts.CurrentAccount) co_return std::nullopt;
    // The id is read before the wait, so a change of account meanwhile does not alter this
    // request.
    std::string path = accounts.AccountPath(accounts.CurrentAccount->id) + "/quests";
    co_return co_await SendRequest<Array<Quest>>("GET", std::move(path), std::nullopt, true);
}

Task<Response> DAOAccount::RedeemQuest(int accountID, int questID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/rewards/quests/" +
                       Id(questID) + "/redeem";
    // The raw response is returned unparsed, so the path is not needed again and can be moved.
    co_return co_await DatabaseManager::SendRequest("POST", std::move(path), std::nullopt, false);
}

Task<Response> DAOAccount::RedeemAllQuests(int accountID) {
    std::string path =
        AccountManager::Instance().AccountPath(accountID) + "/rewards/quests/redeemall";
    // As with a single quest, the caller must judge success from the response itself.
    co_return co_await DatabaseManager::SendRequest("POST", std::move(path), std::nullopt, false);
}

}  // namespace Velmora
