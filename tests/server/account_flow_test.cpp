#include <gtest/gtest.h>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

// Builds a path below the account: id 7 with "/cosmetics" gives "/accounts/7/cosmetics". With an
// empty rest it is the account itself, which the tests fetch to see whether a token still works.
std::string A(const AccountLogin& account, const std::string& rest) {
    return "/accounts/" + std::to_string(account.id) + rest;
}

// Posting to this path signs the guest up. The steps for the mailed code live below it, under
// "/verification".
std::string SignUpBase(const GuestLogin& guest) {
    return "/accounts/guests/" + std::to_string(guest.id);
}

// Holds just the credentials. Callers wrap it in ClientBody, which adds the device the session
// will belong to.
Json Login(const std::string& email, const std::string& password) {
    return {{"email", email}, {"password", password}};
}

TEST(AccountFlow, SignUpWithTheMailedCodeKeepsTheGuestsIdAndCoins) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string base = SignUpBase(guest);
    // The address is sent in mixed case here and in lower case at sign-up, so the two spellings
    // must count as the same address.
    HttpReply asked =
        h.AsGuest(guest, "POST", base + "/verification", {{"email", "Ann@Example.com"}});
    ASSERT_EQ(asked.status, 200) << asked.raw;
    EXPECT_FALSE(asked.body.contains("error"));
    int64_t vid = asked.body["verification_id"];
    std::string code = h.LastCode("ann@example.com");
    ASSERT_EQ(code.size(), 6u);
    // A code never starts with a zero. It is sent back as a number, and a leading zero would be
    // lost on the way.
    EXPECT_GE(std::stoi(code), 100000);

    std::string check = base + "/verification/" + std::to_string(vid);
    // The wrong code is the right one plus 1, or 100000 after 999999. It keeps six digits, so the
    // refusal is about the value and not the form.
    int wrong = std::stoi(code) == 999999 ? 100000 : std::stoi(code) + 1;
    // A single miss does not spoil the code: the right one is accepted straight afterwards.
    EXPECT_EQ(h.AsGuest(guest, "POST", check, {{"verification_code", wrong}}).status, 400);
    HttpReply verified = h.AsGuest(guest, "POST", check, {{"verification_code", std::stoi(code)}});
    EXPECT_EQ(verified.status, 200);
    EXPECT_TRUE(verified.body["state"].get<bool>());

    HttpReply created = h.AsGuest(guest, "POST", base,
                                  {{"username", "Ann_1"},
                                   {"email", "ann@example.com"},
                                   {"password", "Secret#123"},
                                   {"referral_code", ""}});
    ASSERT_EQ(created.status, 200) << created.raw;
    EXPECT_TRUE(created.body["state"].get<bool>());
    // The guest's own id comes back, along with the 100 coins and three cosmetics, so the player
    // is converted and not created anew.
    EXPECT_EQ(created.body["user_account"]["id"], guest.id);
    EXPECT_EQ(created.body["user_account"]["login"], "Ann_1");
    EXPECT_EQ(created.body["user_account"]["soft_currency_amount"], 100.0);
    EXPECT_EQ(created.body["owned_cosmetics"].size(), 3u);
    for (const char* token : {"access_token", "refresh_token", "id_token"}) {
        EXPECT_EQ(created.body["tokens"][token].get<std::string>().size(), 64u) << token;
    }

    // The guest is gone; the account answers with its token.
    HttpReply old = h.AsGuest(guest, "GET", "/guests/" + std::to_string(guest.id) + "/startup");
    EXPECT_EQ(old.status, 404);
    EXPECT_EQ(old.body["message"], "guest not found");
    httplib::Headers token{
        {"access_token", created.body["tokens"]["access_token"].get<std::string>()}};
    // With -1 in place of the id, the server finds the account from the access token alone.
    HttpReply startup = h.Call("GET", "/accounts/-1/startup", nullptr, token);
    ASSERT_EQ(startup.status, 200) << startup.raw;
    EXPECT_FALSE(startup.body["is_guest"].get<bool>());
    EXPECT_EQ(startup.body["info"]["email"], "ann@example.com");
    // The code was single use.
    EXPECT_EQ(h.QueryInt("SELECT used FROM verifications WHERE id = ?", {vid}), 1);
}

TEST(AccountFlow, SignUpRefusals) {
    ServerHarness h;
    // This account provides both the name and the registered address that are refused below.
    AccountLogin taken = h.NewAccount("taken");
    struct Case {
        const char* name;
        const char* username;
        const char* email;
        const char* password;
        // Whether the mailed code is asked for and confirmed first. Rows about names and passwords
        // need it, or they would be refused for the missing code instead.
        bool verify;
        int status;
    };
    // A malformed name or password gives 400, a name in use 409 and an unverified address 403. The
    // first row is valid in its other fields, so only the missing code can refuse it.
    const Case cases[] = {
        {"no verified code", "bob", "bob1@example.com", "Secret#123", false, 403},
        {"name too short", "bo", "bob2@example.com", "Secret#123", true, 400},
        {"reserved name", "Guest_12", "bob3@example.com", "Secret#123", true, 400},
        {"name taken in another case", "TAKEN", "bob4@example.com", "Secret#123", true, 409},
        {"password without a special character", "bob", "bob5@example.com", "Secret123", true, 400},
        {"password with a space", "bob", "bob6@example.com", "Secret #123", true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh guest and a separate address for each row keep one case from affecting the next.
        GuestLogin guest = h.NewGuest();
        std::string base = SignUpBase(guest);
        if (c.verify) {
            int64_t vid = h.AsGuest(guest, "POST", base + "/verification", {{"email", c.email}})
                              .body["verification_id"];
            h.AsGuest(guest, "POST", base + "/verification/" + std::to_string(vid),
                      {{"verification_code", std::stoi(h.LastCode(c.email))}});
        }
        HttpReply reply =
            h.AsGuest(guest, "POST", base,
                      {{"username", c.username}, {"email", c.email}, {"password", c.password}});
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        EXPECT_FALSE(reply.body["state"].get<bool>());
        EXPECT_FALSE(reply.body["message"].get<std::string>().empty());
        // A refused sign-up must leave the player a guest, so that they can try again.
        EXPECT_EQ(h.QueryInt("SELECT is_guest FROM players WHERE id = ?", {guest.id}), 1);
    }
    // An address already registered gets no code.
    GuestLogin guest = h.NewGuest();
    HttpReply asked =
        h.AsGuest(guest, "POST", SignUpBase(guest) + "/verification", {{"email", taken.email}});
    EXPECT_EQ(asked.status, 409);
    EXPECT_FALSE(asked.body["error"].get<std::string>().empty());
}

TEST(AccountFlow, ACodeStopsWorkingAfterFiveMisses) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string base = SignUpBase(guest);
    int64_t vid = h.AsGuest(guest, "POST", base + "/verification", {{"email", "cy@example.com"}})
                      .body["verification_id"];
    int code = std::stoi(h.LastCode("cy@example.com"));
    std::string check = base + "/verification/" + std::to_string(vid);
    for (int i = 0; i < 5; ++i) {
        // The guess is 100000 unless that is the real code, in which case it is 100001, so it can
        // never hit by chance.
        h.AsGuest(guest, "POST", check, {{"verification_code", code == 100000 ? 100001 : 100000}});
    }
    // The sixth try carries the right code and is still refused, because the five misses have used
    // the code up.
    EXPECT_EQ(h.AsGuest(guest, "POST", check, {{"verification_code", code}}).status, 400);
}

TEST(AccountFlow, LogInRenewalAndLogOut) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("dana");
    ASSERT_NE(account.id, 0);
    // A wrong password and an unknown address must get the same status and message, so that the
    // reply does not tell which addresses have an account.
    for (auto [email, password] : {std::pair{"dana@example.com", "Wrong#123"},
                                   std::pair{"nobody@example.com", "Secret#123"}}) {
        HttpReply refused = h.Call("POST", "/accounts/login",
                                   ServerHarness::ClientBody(Login(email, password), "d"));
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.body["message"], "Invalid e-mail or password.");
    }
    // The address is written in capitals to show that log-in ignores case. The device differs from
    // the one used at sign-up, so this becomes a second session.
    HttpReply login =
        h.Call("POST", "/accounts/login",
               ServerHarness::ClientBody(Login("DANA@example.com", account.password), "phone"));
    ASSERT_EQ(login.status, 200) << login.raw;
    // Starts from the sign-up account for its id, then takes the device and tokens of the new
    // session. The original stays as it was.
    AccountLogin session = account;
    session.device = "phone";
    session.access_token = login.body["tokens"]["access_token"];
    session.refresh_token = login.body["tokens"]["refresh_token"];
    EXPECT_EQ(h.AsAccount(session, "GET", A(session, "")).status, 200);

    // An hour later the access token has expired: the one body that says so.
    h.clock().Advance(3601);
    HttpReply expired = h.AsAccount(session, "GET", A(session, ""));
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["message"], "Token is expired");
    // The renewal has to come from the device that logged in, "phone". The access token has run
    // out by now, so the refresh token is what proves the session.
    HttpReply renewed =
        h.Call("POST", "/accounts/-1/refresh-token",
               ServerHarness::ClientBody({{"refresh_token", session.refresh_token},
                                          {"expired_access_token", session.access_token}},
                                         "phone"));
    ASSERT_EQ(renewed.status, 200) << renewed.raw;
    EXPECT_EQ(renewed.body["message"], "Token refreshed");
    // The renewed token arrives under "auth", whereas log-in puts its tokens under "tokens".
    session.access_token = renewed.body["auth"]["access_token"];
    EXPECT_EQ(h.AsAccount(session, "GET", A(session, "")).status, 200);
    // The other session (from sign-up) is untouched.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM sessions WHERE player_id = ? AND revoked = 0",
                         {account.id}),
              2);

    ASSERT_EQ(h.AsAccount(session, "POST", "/accounts/logout").status, 200);
    // The clock has not moved since the renewal, so log-out alone ended this token. The message is
    // the same as for a token that ran out; only the renewal below tells the client that the
    // session is over.
    HttpReply after = h.AsAccount(session, "GET", A(session, ""));
    EXPECT_EQ(after.body["message"], "Token is expired");
    HttpReply dead =
        h.Call("POST", "/accounts/" + std::to_string(account.id) + "/refresh-token",
               ServerHarness::ClientBody({{"refresh_token", session.refresh_token}}, "phone"));
    EXPECT_EQ(dead.status, 401);
    EXPECT_EQ(dead.body["message"], "Session ended, please log in again.");
}

TEST(AccountFlow, ARefreshTokenFromAnotherDeviceEndsTheSession) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("eve");
    Json body{{"refresh_token", account.refresh_token}};
    // The order matters: the refresh token is first used from another device, which is refused and
    // ends the session. The rightful device then fails with the same token.
    EXPECT_EQ(h.Call("POST", "/accounts/-1/refresh-token", ServerHarness::ClientBody(body, "thief"))
                  .status,
              401);
    EXPECT_EQ(h.Call("POST", "/accounts/-1/refresh-token",
                     ServerHarness::ClientBody(body, account.device))
                  .status,
              401);
    // The access token has not run out, as the clock never moved. It fails because its session was
    // ended.
    EXPECT_EQ(h.AsAccount(account, "GET", A(account, "")).status, 401);
}

TEST(AccountFlow, PasswordResetByMailedCodeEndsEverySession) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("finn");
    // Resetting needs no token, since the person cannot log in. Only the mailed code proves who is
    // asking.
    std::string base = "/accounts/guests/" + std::to_string(account.id) + "/passwordreset";
    // An unknown address gets the same answer and no mail.
    HttpReply unknown =
        h.Call("POST", base, ServerHarness::ClientBody({{"email", "ghost@example.com"}}, "d"));
    EXPECT_EQ(unknown.status, 200);
    // A plausible id is returned even here, so the caller cannot tell that the address is unknown.
    EXPECT_GT(unknown.body["verification_id"].get<int64_t>(), 0);
    EXPECT_EQ(h.LastCode("ghost@example.com"), "");
    EXPECT_EQ(
        h.Call("POST", base, ServerHarness::ClientBody({{"email", "not an address"}}, "d")).status,
        400);

    HttpReply asked =
        h.Call("POST", base, ServerHarness::ClientBody({{"email", account.email}}, "d"));
    int64_t vid = asked.body["verification_id"];
    int code = std::stoi(h.LastCode(account.email));
    std::string reset = base + "/" + std::to_string(vid);
    // The new password is refused for its form, and that must not use up the code: the next
    // request succeeds with the same one.
    HttpReply weak = h.Call(
        "POST", reset,
        ServerHarness::ClientBody({{"verification_code", code}, {"new_password", "weak"}}, "d"));
    EXPECT_EQ(weak.status, 400);
    EXPECT_FALSE(weak.body["error"].get<std::string>().empty());
    HttpReply done =
        h.Call("POST", reset,
               ServerHarness::ClientBody(
                   {{"verification_code", code}, {"new_password", "Better#456"}}, "d"));
    ASSERT_EQ(done.status, 200) << done.raw;
    EXPECT_EQ(done.body["message"], "Your password has been changed. Please log in.");
    // This token was issued before the reset and has not run out, so the refusal shows that the
    // reset ended its session.
    EXPECT_EQ(h.AsAccount(account, "GET", A(account, "")).status, 401);
    // The change is checked from both sides: the old password no longer logs in and the new one
    // does.
    EXPECT_EQ(h.Call("POST", "/accounts/login",
                     ServerHarness::ClientBody(Login(account.email, account.password), "d"))
                  .status,
              401);
    EXPECT_EQ(h.Call("POST", "/accounts/login",
                     ServerHarness::ClientBody(Login(account.email, "Better#456"), "d"))
                  .status,
              200);
    // Single use.
    EXPECT_EQ(h.Call("POST", reset,
                     ServerHarness::ClientBody(
                         {{"verification_code", code}, {"new_password", "Third#789"}}, "d"))
                  .status,
              400);
}

TEST(AccountFlow, DeletionErasesThePersonButKeepsRankings) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("gail");
    // Joining a match before the deletion gives the account an entry in a ranking that has to
    // survive it.
    int64_t match_id = h.AsAccount(account, "POST", A(account, "/matches/join"),
                                   {{"game_id", 1}, {"template_id", 12}})
                           .body["match"]["match_id"];
    ASSERT_EQ(h.AsAccount(account, "DELETE", A(account, "")).status, 200);
    EXPECT_EQ(h.AsAccount(account, "GET", A(account, "")).status, 401);
    EXPECT_EQ(h.Call("POST", "/accounts/login",
                     ServerHarness::ClientBody(Login(account.email, account.password), "d"))
                  .status,
              401);
    // The ranking is read without a token, as the account's own no longer works.
    HttpReply ranking = h.Call("GET", "/matches/" + std::to_string(match_id) + "/ranking");
    ASSERT_EQ(ranking.body.size(), 1u);
    EXPECT_EQ(ranking.body[0]["username"], "Deleted player");
    // The count is 1 only if the player's row still exists with both columns emptied. Removing the
    // row would give 0 and leave the ranking entry without its player.
    EXPECT_EQ(
        h.QueryInt(
            "SELECT COUNT(*) FROM players WHERE id = ? AND email IS NULL AND password_hash IS NULL",
            {account.id}),
        1);
}

TEST(AccountFlow, LevelRewardsAreCollectedOnceAndOnlyWhenReached) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("hank");
    // Each save needs a newly joined match, so both requests are inside the loop. The five saves
    // add up to 250 xp.
    for (int i = 0; i < 5; ++i) {  // 5 saves of 50 xp: level 3
        int64_t match_id = h.AsAccount(account, "POST", A(account, "/matches/join"),
                                       {{"game_id", 1}, {"template_id", 10}})
                               .body["match"]["match_id"];
        h.AsAccount(account, "POST", A(account, "/matches/save"),
                    {{"match_id", match_id}, {"score", 5}});
    }
    // Cents reads a numeric column by its name, so here it returns a level and not an amount of
    // money.
    ASSERT_EQ(h.Cents(account.id, "level"), 3);
    HttpReply one = h.AsAccount(account, "POST", A(account, "/rewards/levels/1/redeem"));
    EXPECT_EQ(one.status, 200) << one.raw;
    HttpReply again = h.AsAccount(account, "POST", A(account, "/rewards/levels/1/redeem"));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["message"], "This level reward was already collected.");
    // Level 5 exists but has not been reached, which is a conflict. Level 99 does not exist at
    // all, which gives 404.
    EXPECT_EQ(h.AsAccount(account, "POST", A(account, "/rewards/levels/5/redeem")).status, 409);
    EXPECT_EQ(h.AsAccount(account, "POST", A(account, "/rewards/levels/99/redeem")).status, 404);
    // Read after the level 1 reward was paid, so the difference measured below belongs to levels 2
    // and 3 alone.
    int64_t soft = h.Cents(account.id, "soft_cents");
    HttpReply all = h.AsAccount(account, "POST", A(account, "/rewards/levels/redeemall"));
    ASSERT_EQ(all.status, 200) << all.raw;
    // Levels 2 and 3 bring 125 coins together, which the database holds as 12500 cents.
    EXPECT_EQ(all.body["soft_currency_earned"], 50.0 + 75.0);
    ASSERT_EQ(all.body["cosmetics_earned"].size(), 1u);
    EXPECT_EQ(all.body["cosmetics_earned"][0]["cosmetic_id"], 4);
    EXPECT_EQ(h.Cents(account.id, "soft_cents"), soft + 12500);
    EXPECT_EQ(h.AsAccount(account, "GET", A(account, "")).body["level_reward_collected_ids"],
              "1,2,3");
    // With nothing left to collect the request is refused, rather than succeeding with zero coins.
    EXPECT_EQ(h.AsAccount(account, "POST", A(account, "/rewards/levels/redeemall")).status, 409);
}

TEST(AccountFlow, FreeCoinsFollowTheHourlyAndDailyCaps) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string path = "/guests/" + std::to_string(guest.id) + "/rewards/shop/redeem";
    // Kept because the loop moves the clock. The end of the hour is later set from this point and
    // not from the current time.
    int64_t start = h.clock().Now();
    for (int i = 0; i < 3; ++i) {
        HttpReply reply = h.AsGuest(guest, "POST", path);
        ASSERT_EQ(reply.status, 200) << reply.raw;
        // Three redemptions fit into an hour and ten into a day, and only the first is marked as
        // free. After the third, 0 remain for the hour and 7 for the day.
        EXPECT_EQ(reply.body["is_free_redeem"].get<bool>(), i == 0);
        EXPECT_EQ(reply.body["hourly_redemptions_remaining"], 2 - i);
        EXPECT_EQ(reply.body["daily_redemptions_remaining"], 9 - i);
        // The time stays the same on each pass although the clock moves on by a minute, so later
        // redemptions do not push the next hour back.
        EXPECT_EQ(reply.body["next_redeem_time"], "2026-01-01T01:00:00Z");
        h.clock().Advance(60);
    }
    HttpReply capped = h.AsGuest(guest, "POST", path);
    EXPECT_EQ(capped.status, 429);
    EXPECT_EQ(capped.body["message"], "No free coins available yet.");
    // Each redemption pays 50 coins, on top of the 100 the guest began with. The refused one paid
    // nothing.
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 10000 + 3 * 5000);
    // Exactly one hour after the first redemption is already enough.
    h.clock().Set(start + 3600);
    EXPECT_EQ(h.AsGuest(guest, "POST", path).status, 200);
}

TEST(AccountFlow, ANewUtcDayOpensTheHourlyWindowToo) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string path = "/guests/" + std::to_string(guest.id) + "/rewards/shop/redeem";
    const int64_t dayStart = h.clock().Now() - h.clock().Now() % 86400;
    h.clock().Set(dayStart + 23 * 3600 + 30 * 60);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(h.AsGuest(guest, "POST", path).status, 200);
    EXPECT_EQ(h.AsGuest(guest, "POST", path).status, 429);
    h.clock().Set(dayStart + 86400 + 10 * 60);
    HttpReply next = h.AsGuest(guest, "POST", path);
    ASSERT_EQ(next.status, 200) << next.raw;
    EXPECT_TRUE(next.body["is_free_redeem"].get<bool>());
    EXPECT_EQ(next.body["hourly_redemptions_remaining"], 2);
    EXPECT_EQ(next.body["daily_redemptions_remaining"], 9);
}

TEST(AccountFlow, CosmeticsAreBoughtOnceAndEquippedByType) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("ivy");
    EXPECT_EQ(h.Call("GET", "/cosmetics").body.size(), 12u);
    // Three redemptions of 50 coins are as many as one hour allows and bring the balance from 100
    // to 250 coins.
    for (int i = 0; i < 3; ++i) h.AsAccount(account, "POST", A(account, "/rewards/shop/redeem"));
    ASSERT_EQ(h.Cents(account.id, "soft_cents"), 25000);
    struct Case {
        const char* name;
        int64_t cosmetic;
        int status;
    };
    // The rows run in order against the same account, so "already owned" has to follow the
    // purchase of the same item. 402 means too few coins, 409 an item that cannot be bought and
    // 404 an unknown one.
    const Case buys[] = {
        {"too expensive", 6, 402},  // 300 coins, 250 owned
        {"a default item", 1, 409}, {"a level reward", 4, 409}, {"unknown", 999, 404},
        {"affordable", 5, 200},     {"already owned", 5, 409},
    };
    for (const Case& c : buys) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h.AsAccount(account, "POST",
                              A(account, "/cosmetics/" + std::to_string(c.cosmetic) + "/purchase"))
                      .status,
                  c.status);
    }
    // Only the one successful purchase was charged, at 150 coins; the five refusals cost nothing.
    EXPECT_EQ(h.Cents(account.id, "soft_cents"), 25000 - 15000);
    // The three cosmetics the account began with and the one it bought.
    EXPECT_EQ(h.AsAccount(account, "GET", A(account, "/cosmetics")).body.size(), 4u);
    EXPECT_EQ(h.AsAccount(account, "PUT", A(account, "/cosmetics/5/equip")).status, 200);
    EXPECT_EQ(h.AsAccount(account, "PUT", A(account, "/cosmetics/0/equip")).status, 404);
    // Item 6 is in the catalogue but was too expensive to buy above. Equipping something not owned
    // is answered like an unknown item.
    EXPECT_EQ(h.AsAccount(account, "PUT", A(account, "/cosmetics/6/equip")).status, 404);
    Json equipped = h.AsAccount(account, "GET", A(account, "/cosmetics/equipped")).body;
    ASSERT_EQ(equipped.size(), 3u);
    // Counted because the check in the loop would also pass if no avatar were equipped. Exactly
    // one shows that the new avatar is not worn beside another.
    int avatars = 0;
    for (const Json& item : equipped) {
        if (item["type"] == "avatar") {
            ++avatars;
            EXPECT_EQ(item["cosmetic_id"], 5);
        }
    }
    EXPECT_EQ(avatars, 1);
}

}  // namespace
}  // namespace Velmora::Server::Testing

namespace Velmora::Server::Testing {
namespace {

TEST(AccountFlow, ReferralCodesAreCheckedAndRecordedAtSignUp) {
    ServerHarness h;
    // The code is written straight into the store, with no owner, so the test needs no second
    // player to refer this one.
    h.server().store().Write([](Transaction& tx) {
        tx.Execute("INSERT INTO referral_codes (code, owner_id) VALUES ('FRIEND2026', NULL)");
        return true;
    });
    GuestLogin guest = h.NewGuest();
    std::string check = "/guests/" + std::to_string(guest.id) + "/verification/referral_code";
    HttpReply known = h.AsGuest(guest, "POST", check, {{"referral_code", "FRIEND2026"}});
    EXPECT_EQ(known.status, 200);
    EXPECT_TRUE(known.body["state"].get<bool>());
    HttpReply unknown = h.AsGuest(guest, "POST", check, {{"referral_code", "NOBODY0000"}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_FALSE(unknown.body["state"].get<bool>());
    // Together with the two checks above this makes ten. The eleventh is refused with 429 although
    // its code is valid, so the limit counts checks whatever their result.
    for (int i = 0; i < 8; ++i) h.AsGuest(guest, "POST", check, {{"referral_code", "GUESS00000"}});
    EXPECT_EQ(h.AsGuest(guest, "POST", check, {{"referral_code", "FRIEND2026"}}).status, 429);

    std::string base = "/accounts/guests/" + std::to_string(guest.id);
    int64_t vid = h.AsGuest(guest, "POST", base + "/verification", {{"email", "ref@example.com"}})
                      .body["verification_id"];
    h.AsGuest(guest, "POST", base + "/verification/" + std::to_string(vid),
              {{"verification_code", std::stoi(h.LastCode("ref@example.com"))}});
    Json body{{"username", "referred"}, {"email", "ref@example.com"}, {"password", "Secret#123"}};
    body["referral_code"] = "WRONG00000";
    // Sign-up checks the code again by itself and refuses a wrong one. The verified address
    // survives the refusal, so the next request succeeds without a new mail.
    EXPECT_EQ(h.AsGuest(guest, "POST", base, body).status, 400);
    body["referral_code"] = "FRIEND2026";
    EXPECT_EQ(h.AsGuest(guest, "POST", base, body).status, 200);
    // The code must be stored with the player, not merely accepted.
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM players WHERE id = ? AND referrer_code = 'FRIEND2026'",
                   {guest.id}),
        1);
}

TEST(AccountFlow, LogInsAreLimitedPerAddress) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("lena");
    // Five wrong passwords use up the allowance. The sixth attempt is refused with 429 even though
    // its password is right.
    for (int i = 0; i < 5; ++i) {
        h.Call(
            "POST", "/accounts/login",
            ServerHarness::ClientBody({{"email", account.email}, {"password", "Guess#0000"}}, "d"));
    }
    HttpReply limited = h.Call(
        "POST", "/accounts/login",
        ServerHarness::ClientBody({{"email", account.email}, {"password", account.password}}, "d"));
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.body["state"].get<bool>());
    // Just over a minute later the same correct log-in goes through, so the limit is a pause and
    // not a lock on the account.
    h.clock().Advance(61);
    EXPECT_EQ(h.Call("POST", "/accounts/login",
                     ServerHarness::ClientBody(
                         {{"email", account.email}, {"password", account.password}}, "d"))
                  .status,
              200);
}

}  // namespace
}  // namespace Velmora::Server::Testing
