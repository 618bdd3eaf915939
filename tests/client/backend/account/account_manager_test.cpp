/*
 * Checks how the signed-in account, its stored tokens and its change events react to sign-in,
 * refresh, logout, token renewal and a session ended by the server. Tests queue HTTP replies per
 * method and path on the fixture's server, run a client call to its end with Run, then read the
 * outcome from the AccountManager singleton, the event counters and SecureStorageManager. Replies
 * in one script are used in order, so their sequence tells the story of the test. Pointing
 * KeystoreManager at the same folder again plays a restart, after which the token checks concern
 * what was stored.
 */
#include <fstream>
#include <sstream>

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;

// A null account leaves the counter at 0, while a real one raises one event. The path follows the
// kind of account that is current: registered 9 gives "/accounts/9", guest 42 gives "/guests/42".
TEST_F(AccountTest, SetAccountIgnoresAbsentAndAnnouncesPresent) {
    AccountManager::Instance().SetAccount(nullptr);
    EXPECT_EQ(events.updated, 0);
    BecomeRegistered(9);
    EXPECT_EQ(events.updated, 1);
    // Compared by address: the event must carry the very object that is now current.
    EXPECT_EQ(events.last, AccountManager::Instance().CurrentAccount.get());
    EXPECT_EQ(AccountManager::Instance().AccountPath(9), "/accounts/9");
    BecomeGuest(42);
    EXPECT_EQ(AccountManager::Instance().AccountPath(42), "/guests/42");
}

TEST_F(AccountTest, UpdateAccountTakesTheNewReplyAndKeepsTheOldOnFailure) {
    BecomeGuest(42);
    auto before = AccountManager::Instance().CurrentAccount;
    // The first update takes the 200 and the second takes the 500.
    server.Script("GET", "/guests/42",
                  {{200, R"({"id":42,"soft_currency_amount":75})"}, {500, "{}"}});
    Run(AccountManager::Instance().UpdateAccount(true));
    // A reference, so it follows the manager's member when the account is swapped; `before` is a
    // copy and keeps the old one.
    auto& current = AccountManager::Instance().CurrentAccount;
    ASSERT_NE(current, before);
    EXPECT_FLOAT_EQ(current->soft_currency_amount, 75);
    // The reply carries no guest flag, so the new object must still come out as a guest.
    EXPECT_TRUE(current->IsGuestAccount);
    // One event from BecomeGuest and one from the refresh.
    EXPECT_EQ(events.updated, 2);

    // Copied on purpose: `current` is a reference and would equal the member after any update, so
    // it could not show a change.
    auto updated = current;
    Run(AccountManager::Instance().UpdateAccount(true));
    EXPECT_EQ(AccountManager::Instance().CurrentAccount, updated);
    EXPECT_EQ(events.updated, 2) << "a failed fetch raises nothing";
}

// All four tokens are stored first, so that logout can be seen to pick: refresh, access and id
// tokens go, the guest token stays. DeleteStoredGuest is the separate step that drops the guest as
// well.
TEST_F(AccountTest, LogoutForgetsTheSessionButKeepsTheDevicesGuest) {
    SecureStorageManager::SaveToken(kRefreshToken, "ref");
    SecureStorageManager::SaveToken(kAccessToken, "acc");
    SecureStorageManager::SaveToken(kIdToken, "idt");
    AccountManager::Instance().SetGuestToken("gt");
    AccountManager::Instance().AccessToken = "acc";
    BecomeRegistered(9);
    bool cosmeticsCleared = false;
    AccountManager::Instance().onLogout = [&] { cosmeticsCleared = true; };

    AccountManager::Instance().Logout();
    EXPECT_EQ(AccountManager::Instance().CurrentAccount, nullptr);
    EXPECT_EQ(AccountManager::Instance().AccessToken, "");
    EXPECT_TRUE(cosmeticsCleared);
    EXPECT_EQ(events.guestRequested, 1);

    KeystoreManager::UseDataFolder(folder);  // the next launch
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken));
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken));
    EXPECT_FALSE(SecureStorageManager::GetToken(kIdToken));
    EXPECT_EQ(SecureStorageManager::GetToken(kGuestToken), "gt");

    // The stored guest has three parts, and all must go together: the id in the preferences, the
    // token in the secure store and the token the manager hands out.
    Engine::PreferenceStore::Main().SetInt("GuestID", 42);
    AccountManager::Instance().DeleteStoredGuest();
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey("GuestID"));
    EXPECT_FALSE(SecureStorageManager::GetToken(kGuestToken));
    EXPECT_FALSE(AccountManager::Instance().CurrentGuestToken());
}

// Every credential here contains the word SECRET, so one search of the log covers them all, and
// the number at its end tells which one leaked.
TEST_F(AccountTest, TokensSurviveARestartAndNeverReachTheLog) {
    auto logFile = folder / "run.log";
    Engine::Log::SetFile(logFile);
    server.Script("POST", "/accounts/login",
                  {{200, R"({"state":true,"tokens":{"access_token":"acc-SECRET-1",)"
                         R"("refresh_token":"ref-SECRET-2","id_token":"idt-SECRET-3"}})"}});
    // The 401 makes the client renew its token and ask again, and the second reply answers that
    // repeat. The renewal brings no refresh token, so the one from the login has to stay in the
    // store.
    server.Script("GET", "/accounts/-1/startup",
                  {{401, R"({"message":"token is expired"})"}, {200, R"({"is_guest":false})"}});
    server.Script("POST", "/accounts/-1/refresh-token",
                  {{200, R"({"auth":{"access_token":"acc-SECRET-4","id_token":"idt-SECRET-5"}})"}});
    server.Script("POST", "/guests", {{200, R"({"id":42,"guest_token":"gt-SECRET-6"})"}});
    // The login comes first, because it stores the refresh token that the renewal in the next call
    // depends on.
    Run(DAOAccount::Instance().Login("n@e.o", "pw-SECRET-7"));
    Run(DAOAccount::Instance().GetStartUpInfo(-1));
    Run(DAOAccount::Instance().CreateGuestAccount());
    Engine::Log::SetFile({});

    KeystoreManager::UseDataFolder(folder);  // the next launch reads the same store
    // The access token is the renewed one, not "acc-SECRET-1" from the login.
    EXPECT_EQ(SecureStorageManager::GetToken(kAccessToken), "acc-SECRET-4");
    EXPECT_EQ(SecureStorageManager::GetToken(kRefreshToken), "ref-SECRET-2");
    EXPECT_EQ(SecureStorageManager::GetToken(kGuestToken), "gt-SECRET-6");

    std::ifstream in(logFile);
    std::stringstream log;
    log << in.rdbuf();
    // An empty log would pass the search for SECRET without proving anything. This check and the
    // one for the renewal path show that the traffic was really logged.
    ASSERT_FALSE(log.str().empty());
    EXPECT_EQ(log.str().find("SECRET"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("/accounts/-1/refresh-token"), std::string::npos);
}

}  // namespace
// A renewal the server refuses means the session was ended elsewhere: the device signs out to
// its guest once, and says so. A renewal that got no answer changes nothing.
TEST_F(AccountTest, ASessionTheServerEndedSignsOutOnceAndALostRenewalDoesNot) {
    const std::string expired = R"({"state":false,"message":"Token is expired"})";
    int told = 0;
    AccountManager& accounts = AccountManager::Instance();
    accounts.onSessionEnded = [&told] { ++told; };
    SecureStorageManager::SaveToken(kRefreshToken, "ref-1");

    BecomeRegistered(6);
    server.Script("GET", "/accounts/6", {{401, expired}, {401, expired}});
    // These entries play a renewal without any answer. Four are queued so that repeated attempts
    // go unanswered too.
    server.Script("POST", "/accounts/6/refresh-token",
                  {{0, "", 0, true}, {0, "", 0, true}, {0, "", 0, true}, {0, "", 0, true}});
    Run(accounts.UpdateAccount(true));
    EXPECT_EQ(told, 0) << "no answer is not a refusal";
    ASSERT_TRUE(accounts.CurrentAccount);
    EXPECT_EQ(events.guestRequested, 0);

    // Another id means other paths, so replies left over from account 6 cannot be used here.
    // `told` is still 0 at this point, so the 1 below comes from this half alone.
    BecomeRegistered(5);
    server.Script("GET", "/accounts/5", {{401, expired}, {401, expired}});
    // A second refusal is ready in case the client renews twice; even then the player must be told
    // once.
    server.Script("POST", "/accounts/5/refresh-token", {{401, expired}, {401, expired}});
    Run(accounts.UpdateAccount(true));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(accounts.CurrentAccount) << "signed out";
    EXPECT_EQ(events.guestRequested, 1) << "the device's guest is asked for";
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken).has_value());
}

}  // namespace Velmora
