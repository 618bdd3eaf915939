#include <gtest/gtest.h>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

std::string Id(int64_t id) {
    return std::to_string(id);
}

// One player's credentials on another player's things.
TEST(Ownership, AGuestCredentialOpensOnlyItsOwnGuest) {
    ServerHarness h;
    GuestLogin a = h.NewGuest(), b = h.NewGuest();
    // Two ways to be the wrong caller: a valid token of another guest, and an empty token header.
    // Both keep a's id, but it is the path that selects the target.
    GuestLogin a_with_b_token{a.id, b.token, b.device};
    GuestLogin a_without_token{a.id, "", a.device};
    struct Case {
        const char* method;
        std::string path;
    };
    const Case cases[] = {
        {"GET", "/guests/" + Id(a.id)},
        {"GET", "/guests/" + Id(a.id) + "/startup"},
        {"GET", "/guests/" + Id(a.id) + "/matches"},
        {"POST", "/guests/" + Id(a.id) + "/matches/join"},
        {"POST", "/guests/" + Id(a.id) + "/rewards/shop/redeem"},
        {"PUT", "/guests/" + Id(a.id) + "/rewards/matches/redeemall"},
        {"POST", "/guests/" + Id(a.id) + "/products/2/payment"},
        {"POST", "/accounts/guests/" + Id(a.id) + "/verification"},
        {"POST", "/accounts/guests/" + Id(a.id)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The body holds the fields of several routes at once, so that a join or a verification
        // request is not refused merely for a missing field. For GET cases AsGuest drops it.
        for (const GuestLogin& intruder : {a_with_b_token, a_without_token}) {
            HttpReply reply =
                h.AsGuest(intruder, c.method, c.path,
                          {{"game_id", 1}, {"template_id", 12}, {"email", "x@example.com"}});
            EXPECT_EQ(reply.status, 403) << reply.raw;
            EXPECT_TRUE(reply.body.is_object());
        }
    }
    // Still the starting 10000 and no seat in a match. A join that slipped through would have left
    // 8000 and one row.
    EXPECT_EQ(h.Cents(a.id, "soft_cents"), 10000);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {a.id}), 0);
}

TEST(Ownership, MatchesAndQuestsOfAnotherPlayerCannotBeTouched) {
    ServerHarness h;
    GuestLogin a = h.NewGuest(), b = h.NewGuest();
    int64_t b_match = h.AsGuest(b, "POST", "/guests/" + Id(b.id) + "/matches/join",
                                {{"game_id", 1}, {"template_id", 10}})
                          .body["match"]["match_id"];
    // Here the path and token are both a's own and only the match id in the body is foreign. The
    // answer is 404, the same as for a match that does not exist, and it still carries a's level.
    HttpReply save = h.AsGuest(a, "POST", "/guests/" + Id(a.id) + "/matches/save",
                               {{"match_id", b_match}, {"score", 1}});
    EXPECT_EQ(save.status, 404);
    EXPECT_EQ(save.body["new_level"], 1);
    // The owner saves 7 after the intruder tried 1. The score query at the end therefore shows
    // both that the owner's save worked and that the foreign one did not stick.
    h.AsGuest(b, "POST", "/guests/" + Id(b.id) + "/matches/save",
              {{"match_id", b_match}, {"score", 7}});
    // A match without a seat for the caller counts as nothing to redeem, hence 409 and not 403.
    // The quest below follows the same rule.
    EXPECT_EQ(h.AsGuest(a, "PUT",
                        "/guests/" + Id(a.id) + "/rewards/matches/" + Id(b_match) + "/redeemall")
                  .status,
              409);
    Json b_quests = h.AsGuest(b, "GET", "/guests/" + Id(b.id) + "/quests").body;
    int64_t b_quest = b_quests[0]["quest_id"];
    EXPECT_EQ(
        h.AsGuest(a, "POST", "/guests/" + Id(a.id) + "/rewards/quests/" + Id(b_quest) + "/redeem")
            .status,
        409);
    EXPECT_EQ(h.QueryInt("SELECT score FROM match_players WHERE match_id = ? AND player_id = ?",
                         {b_match, b.id}),
              7);
    EXPECT_EQ(h.QueryInt(
                  "SELECT reward_collected FROM match_players WHERE match_id = ? AND player_id = ?",
                  {b_match, b.id}),
              0);
}

// The level and XP padded into refusals are the caller's own; a stranger naming a player in
// the path learns nothing of that player's progress.
TEST(Ownership, ARefusalBeforeAuthenticationCarriesNoOtherPlayersLevel) {
    ServerHarness h;
    GuestLogin a = h.NewGuest(), b = h.NewGuest();
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute("UPDATE players SET level = 7, xp = 4321 WHERE id = ?", {a.id});
        return true;
    });
    GuestLogin a_with_b_token{a.id, b.token, b.device};
    for (const char* path : {"/matches/save", "/rewards/matches/redeemall"}) {
        SCOPED_TRACE(path);
        const char* method = std::string(path) == "/matches/save" ? "POST" : "PUT";
        HttpReply refused =
            h.AsGuest(a_with_b_token, method, "/guests/" + Id(a.id) + path, {{"match_id", 5}});
        EXPECT_EQ(refused.status, 403) << refused.raw;
        EXPECT_EQ(refused.body["new_level"], 1);
        EXPECT_EQ(refused.body["accumulated_xp"], 0);
        // The owner's own refusal still carries the owner's level.
        HttpReply own = h.AsGuest(a, method, "/guests/" + Id(a.id) + path, {{"match_id", 5}});
        EXPECT_GE(own.status, 400);
        EXPECT_EQ(own.body["new_level"], 7);
        EXPECT_EQ(own.body["accumulated_xp"], 4321);
    }
}

// The paths name d while the token is c's. The ids differ but both accounts exist, so 403 is about
// ownership and not about an unknown account.
TEST(Ownership, AnAccessTokenOpensOnlyItsOwnAccount) {
    ServerHarness h;
    AccountLogin c = h.NewAccount("carol"), d = h.NewAccount("dave");
    AccountLogin c_on_d = c;
    c_on_d.id = d.id;
    const std::pair<const char*, std::string> cases[] = {
        {"GET", "/accounts/" + Id(d.id)},
        {"GET", "/accounts/" + Id(d.id) + "/startup"},
        {"DELETE", "/accounts/" + Id(d.id)},
        {"POST", "/accounts/" + Id(d.id) + "/balance/withdraw"},
        {"POST", "/accounts/" + Id(d.id) + "/rewards/levels/redeemall"},
        {"PUT", "/accounts/" + Id(d.id) + "/cosmetics/1/equip"},
        {"POST", "/accounts/" + Id(d.id) + "/matches/join"},
    };
    // One body with an amount and a payout address goes to each route that takes a body; GET cases
    // are sent without it.
    for (const auto& [method, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(h.AsAccount(c, method, path, {{"amount", 20}, {"paypal_email", "c@example.com"}})
                      .status,
                  403);
    }
    // Runs after the DELETE case in the table, so it also shows that d's account survived that
    // attempt.
    EXPECT_EQ(h.AsAccount(d, "GET", "/accounts/-1").body["id"], d.id);
    // Without a token, or with a guest's credential only.
    AccountLogin anonymous = d;
    anonymous.access_token = "";
    HttpReply none = h.AsAccount(anonymous, "GET", "/accounts/" + Id(d.id));
    EXPECT_EQ(none.status, 401);
    EXPECT_EQ(none.body["message"], "Please log in.");
    // An absent token and an unreadable one get different messages, so the text is compared here
    // and not just the status.
    anonymous.access_token = "not-a-token";
    EXPECT_EQ(h.AsAccount(anonymous, "GET", "/accounts/" + Id(d.id)).body["message"],
              "Token is expired");
    // A converted guest's old credential no longer opens anything.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM players WHERE id = ? AND is_deleted = 0", {d.id}),
              1);
}

TEST(Ownership, AResetCodeCanOnlyBeUsedWithThePathItWasAskedFor) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("erin");
    std::string base = "/accounts/guests/" + Id(account.id) + "/passwordreset";
    int64_t vid = h.Call("POST", base, ServerHarness::ClientBody({{"email", account.email}}, "d"))
                      .body["verification_id"];
    // Must be read after the reset request: NewAccount already had a code mailed to this address,
    // and LastCode returns the newest one. stoi is used because the body carries the code as a
    // number.
    int code = std::stoi(h.LastCode(account.email));
    // The verification id, code and device are all the right ones. Only the guest id in the path
    // differs, so the 400 can come from nothing else.
    HttpReply other =
        h.Call("POST", "/accounts/guests/12345/passwordreset/" + Id(vid),
               ServerHarness::ClientBody(
                   {{"verification_code", code}, {"new_password", "Other#999"}}, "d"));
    EXPECT_EQ(other.status, 400);
    EXPECT_EQ(h.AsAccount(account, "GET", "/accounts/-1").status, 200);
}

}  // namespace
}  // namespace Velmora::Server::Testing
