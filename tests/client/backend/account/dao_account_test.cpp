/*
 * Checks the account operations at the level of HTTP: which route and body fields they send, and
 * what the replies do to the account, the token store and the preferences. A test sets up the
 * current account or stored tokens it needs, scripts the replies, runs the call and inspects the
 * requests the server received. Tokens flow from login, guest creation and renewal replies into
 * storage, and from there into the headers and bodies of later requests.
 */
#include <functional>

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;
using Json = nlohmann::json;

// Runs a task to its end and drops the result. The operations return tasks of different types, and
// this lets them all sit behind the one void signature of the case table.
template <class T>
void Finish(Engine::Task<T> task) {
    Testing::RunToEnd(task);
}

constexpr const char* kLoginOk =
    R"({"state":true,"tokens":{"access_token":"acc-111","refresh_token":"ref-222",)"
    R"("id_token":"idt-333"},"user_account":{"id":9,"login":"neo"}})";

// Every operation goes to its route with its body keys (besides the two device fields).
TEST_F(AccountTest, EveryOperationUsesItsRouteAndBody) {
    struct Case {
        const char* label;
        // Picks the account made current before the call: guest 42 when true, registered 9
        // otherwise.
        bool guest;
        std::function<void(DAOAccount&)> call;
        const char* method;
        const char* path;
        std::vector<std::string> bodyKeys;  // empty: GET without body
    };
    auto& dao = DAOAccount::Instance();
    const std::vector<std::string> deviceOnly = {"device_uid", "ip_address"};
    // Builds the expected key list in sorted order, because a default nlohmann::json object
    // iterates its keys sorted. For the renewal, refresh_token and expired_access_token become
    // device_uid, expired_access_token, ip_address, refresh_token. The deviceOnly list is already
    // in that order.
    auto keys = [](std::vector<std::string> own) {
        own.push_back("device_uid");
        own.push_back("ip_address");
        std::sort(own.begin(), own.end());
        return own;
    };
    // No two rows share both method and path, which is what lets the loop expect exactly one
    // request for each. GetActiveQuests takes no id, so its two rows show that the id and the
    // route prefix come from the current account. RedeemLevel keeps the /accounts prefix even for
    // guest 42.
    const Case cases[] = {
        {"startup with a token",
         false,
         [](auto& d) { Finish(d.GetStartUpInfo(-1)); },
         "GET",
         "/accounts/-1/startup",
         {}},
        {"startup of a guest",
         true,
         [](auto& d) { Finish(d.GetStartUpInfo(42)); },
         "GET",
         "/guests/42/startup",
         {}},
        {"guest by id",
         true,
         [](auto& d) { Finish(d.GetAccountFromID(42, true)); },
         "GET",
         "/guests/42",
         {}},
        {"account by id",
         false,
         [](auto& d) { Finish(d.GetAccountFromID(9, false)); },
         "GET",
         "/accounts/9",
         {}},
        {"sign-up", true,
         [](auto& d) { Finish(d.CreateAccountFromGuest(42, "neo", "n@e.o", "pw", "")); }, "POST",
         "/accounts/guests/42", keys({"username", "email", "password", "referral_code"})},
        {"referral", true, [](auto& d) { Finish(d.CheckReferralCode(42, "ABCDEFGHIJ")); }, "POST",
         "/guests/42/verification/referral_code", keys({"referral_code"})},
        {"ask code", true, [](auto& d) { Finish(d.AskForVerification(42, "n@e.o")); }, "POST",
         "/accounts/guests/42/verification", keys({"email"})},
        {"check code", true, [](auto& d) { Finish(d.CheckVerification(42, 7, 123456)); }, "POST",
         "/accounts/guests/42/verification/7", keys({"verification_code"})},
        {"log-in", true, [](auto& d) { Finish(d.Login("n@e.o", "pw")); }, "POST", "/accounts/login",
         keys({"email", "password"})},
        {"log-out", false, [](auto& d) { Finish(d.Logout()); }, "POST", "/accounts/logout",
         deviceOnly},
        {"deletion", false, [](auto& d) { Finish(d.DeleteAccount(9)); }, "DELETE", "/accounts/9",
         deviceOnly},
        {"renewal", false, [](auto& d) { Finish(d.RefreshToken(9)); }, "POST",
         "/accounts/9/refresh-token", keys({"refresh_token", "expired_access_token"})},
        {"ask reset", true, [](auto& d) { Finish(d.AskForPasswordReset(42, "n@e.o")); }, "POST",
         "/accounts/guests/42/passwordreset", keys({"email"})},
        {"check reset", true,
         [](auto& d) { Finish(d.CheckPasswordReset(42, 7, 123456, "New-pw-1")); }, "POST",
         "/accounts/guests/42/passwordreset/7", keys({"verification_code", "new_password"})},
        {"free coins, guest", true, [](auto& d) { Finish(d.RedeemCoinReward(42)); }, "POST",
         "/guests/42/rewards/shop/redeem", deviceOnly},
        {"free coins, account", false, [](auto& d) { Finish(d.RedeemCoinReward(9)); }, "POST",
         "/accounts/9/rewards/shop/redeem", deviceOnly},
        {"level, even for a guest", true, [](auto& d) { Finish(d.RedeemLevel(42, 3)); }, "POST",
         "/accounts/42/rewards/levels/3/redeem", deviceOnly},
        {"all levels", false, [](auto& d) { Finish(d.RedeemAllLevels(9)); }, "POST",
         "/accounts/9/rewards/levels/redeemall", deviceOnly},
        {"quests, guest",
         true,
         [](auto& d) { Finish(d.GetActiveQuests()); },
         "GET",
         "/guests/42/quests",
         {}},
        {"quests, account",
         false,
         [](auto& d) { Finish(d.GetActiveQuests()); },
         "GET",
         "/accounts/9/quests",
         {}},
        {"one quest, guest", true, [](auto& d) { Finish(d.RedeemQuest(42, 5)); }, "POST",
         "/guests/42/rewards/quests/5/redeem", deviceOnly},
        {"all quests, account", false, [](auto& d) { Finish(d.RedeemAllQuests(9)); }, "POST",
         "/accounts/9/rewards/quests/redeemall", deviceOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before the call, since some routes are chosen from the current account.
        c.guest ? BecomeGuest(42) : BecomeRegistered(9);
        // The same small body serves every row, as only the outgoing request is checked and the
        // results are dropped.
        server.Script(c.method, c.path, {{200, R"({"state":true})"}});
        c.call(dao);
        auto sent = server.Received(c.method, c.path);
        // Stops here on a wrong count, because sent[0] is read next and must exist.
        ASSERT_EQ(sent.size(), 1u);
        std::vector<std::string> bodyKeys;
        // A GET has no body to parse; skipping it leaves the list empty, which matches the empty
        // bodyKeys of its row.
        if (!sent[0].body.empty()) {
            auto body = BodyOf(sent[0]);
            for (const auto& [key, value] : body.items()) bodyKeys.push_back(key);
        }
        EXPECT_EQ(bodyKeys, c.bodyKeys);
    }
}

// Follows a new device from guest creation to its first start-up read. The token in the creation
// reply goes to secure storage and not into the account record, then returns as the guest_token
// header.
TEST_F(AccountTest, FirstLaunchCreatesOneGuestAndKeepsItsCredentialSecret) {
    server.Script("POST", "/guests",
                  {{201, R"({"id":42,"login":null,"guest_token":"gt-0123456789abcdef"})"}});
    server.Script("GET", "/guests/42/startup", {{200, R"({"is_guest":true})"}});
    auto guest = Run(DAOAccount::Instance().CreateGuestAccount());
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(guest->IsGuestAccount);
    EXPECT_FALSE(guest->guest_token.has_value()) << "the credential is kept out of the record";
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), 42);
    // A second store opened on the file sees only what was written to disk, so a value held just
    // in the memory of Main() would fail here.
    EXPECT_EQ(Engine::PreferenceStore(folder / "preferences.json").GetInt("GuestID"), 42)
        << "saved at once";
    EXPECT_EQ(SecureStorageManager::GetToken(kGuestToken), "gt-0123456789abcdef");

    // The guest becomes current before the start-up read, as it would in a session, and that read
    // must then carry its stored token.
    AccountManager::Instance().SetAccount(guest);
    Run(DAOAccount::Instance().GetStartUpInfo(42));
    EXPECT_EQ(server.Received("GET", "/guests/42/startup").at(0).Header("guest_token"),
              "gt-0123456789abcdef");
    EXPECT_EQ(server.Received("POST", "/guests").size(), 1u);
    // A device that has only a guest must send nothing under the registered routes.
    for (const auto& request : server.Received()) {
        EXPECT_FALSE(request.path.starts_with("/accounts/")) << request.path;
    }
}

TEST_F(AccountTest, LoginStoresTheSessionOnlyWhenItSucceeded) {
    SecureStorageManager::SaveToken(kRefreshToken, "ref-old");
    // The replies are used in order, one for each login. If the 401 led to a resend, the first
    // login would consume the 200 and look successful.
    server.Script(
        "POST", "/accounts/login",
        {{401, R"({"state":false,"message":"Invalid e-mail or password."})"}, {200, kLoginOk}});
    auto refused = Run(DAOAccount::Instance().Login("n@e.o", "bad"));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->state);
    // A refused login must leave the earlier session's refresh token alone and add no access
    // token, neither in the store nor in memory.
    EXPECT_EQ(SecureStorageManager::GetToken(kRefreshToken), "ref-old");
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken));
    EXPECT_EQ(AccountManager::Instance().AccessToken, "");

    auto login = Run(DAOAccount::Instance().Login("n@e.o", "good"));
    ASSERT_TRUE(login && login->state);
    EXPECT_EQ(SecureStorageManager::GetToken(kRefreshToken), "ref-222");
    EXPECT_EQ(SecureStorageManager::GetToken(kAccessToken), "acc-111");
    EXPECT_EQ(SecureStorageManager::GetToken(kIdToken), "idt-333");
    EXPECT_EQ(AccountManager::Instance().AccessToken, "acc-111");
    EXPECT_EQ(login->user_account->login, "neo");
}

// Traces one renewal: the start-up read gets a 401, the stored refresh token and the old access
// token are posted to the renewal route, and the read is sent again with the new token. The caller
// sees only the final answer, with account id 9.
TEST_F(AccountTest, ExpiredTokenAtStartUpRenewsWithTheStoredTokens) {
    SecureStorageManager::SaveToken(kRefreshToken, "ref-222");
    SecureStorageManager::SaveToken(kAccessToken, "acc-old");
    // The old token is placed both in the store and in memory, as it would be after a launch that
    // loaded it.
    AccountManager::Instance().AccessToken = "acc-old";
    server.Script("GET", "/accounts/-1/startup",
                  {{401, R"({"state":false,"message":"Token is expired"})"},
                   {200, R"({"is_guest":false,"info":{"id":9}})"}});
    server.Script("POST", "/accounts/-1/refresh-token",
                  {{200, R"({"auth":{"access_token":"acc-new","id_token":"idt-new"}})"}});
    auto startup = Run(DAOAccount::Instance().GetStartUpInfo(-1));
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->info->id, 9);

    auto renewal = server.Received("POST", "/accounts/-1/refresh-token");
    ASSERT_EQ(renewal.size(), 1u) << "no account yet: renewed as -1";
    EXPECT_EQ(BodyOf(renewal[0])["refresh_token"], "ref-222");
    EXPECT_EQ(BodyOf(renewal[0])["expired_access_token"], "acc-old");
    // Index 0 is the attempt that was refused; index 1 is the resend, which must already use the
    // renewed token.
    EXPECT_EQ(server.Received("GET", "/accounts/-1/startup").at(1).Header("access_token"),
              "acc-new");
    EXPECT_EQ(SecureStorageManager::GetToken(kAccessToken), "acc-new");
    EXPECT_EQ(SecureStorageManager::GetToken(kIdToken), "idt-new");
    EXPECT_EQ(SecureStorageManager::GetToken(kRefreshToken), "ref-222") << "never rotated";
}

// Both bodies hold nothing but an id, so the guest mark can only follow from the request, here
// from the second argument.
TEST_F(AccountTest, GuestReadsMarkTheAccountAsGuest) {
    server.Script("GET", "/guests/42", {{200, R"({"id":42})"}});
    server.Script("GET", "/accounts/9", {{200, R"({"id":9})"}});
    EXPECT_TRUE(Run(DAOAccount::Instance().GetAccountFromID(42, true))->IsGuestAccount);
    EXPECT_FALSE(Run(DAOAccount::Instance().GetAccountFromID(9, false))->IsGuestAccount);
}

}  // namespace
}  // namespace Velmora
