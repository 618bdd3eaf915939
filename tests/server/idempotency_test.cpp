#include <gtest/gtest.h>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

httplib::Headers Key(const std::string& key) {
    return {{"Idempotency-Key", key}};
}

// The expected balances build on each other: 10000 at the start, 8000 after one join, 14000 after
// one payout of 6000 and 19000 after one shop redeem of 5000. A repeat that was applied again
// would show as 6000, 20000 or 24000 at the matching check.
TEST(Idempotency, ARepeatWithTheSameKeyGetsTheFirstReplyAndAppliesNothing) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string g = "/guests/" + std::to_string(guest.id);
    Json join{{"game_id", 1}, {"template_id", 12}};
    HttpReply first = h.AsGuest(guest, "POST", g + "/matches/join", join, Key("join-1"));
    h.clock().Advance(40);  // past the key-less repeat guard
    HttpReply repeat = h.AsGuest(guest, "POST", g + "/matches/join", join, Key("join-1"));
    EXPECT_EQ(first.body, repeat.body);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {guest.id}), 1);

    // The implicit conversion throws if the join failed and its reply has no match_id, which ends
    // the test here.
    int64_t match_id = first.body["match"]["match_id"];
    h.AsGuest(guest, "POST", g + "/matches/save", {{"match_id", match_id}, {"score", 99999}});
    // Twenty seconds is the harness's default house_wait_seconds; the redeem below expects the
    // match to be payable by then.
    h.clock().Advance(20);
    std::string redeem = g + "/rewards/matches/" + std::to_string(match_id) + "/redeemall";
    HttpReply paid = h.AsGuest(guest, "PUT", redeem, Json::object(), Key("redeem-1"));
    HttpReply paid_again = h.AsGuest(guest, "PUT", redeem, Json::object(), Key("redeem-1"));
    EXPECT_EQ(paid.status, 200);
    EXPECT_EQ(paid_again.status, 200);
    EXPECT_EQ(paid.body, paid_again.body);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000 + 6000);

    HttpReply coins =
        h.AsGuest(guest, "POST", g + "/rewards/shop/redeem", Json::object(), Key("coins-1"));
    HttpReply coins_again =
        h.AsGuest(guest, "POST", g + "/rewards/shop/redeem", Json::object(), Key("coins-1"));
    EXPECT_EQ(coins.body, coins_again.body);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 14000 + 5000);
    // A refusal is kept too: a repeat of a refused join stays refused after the balance changes.
    HttpReply refused = h.AsGuest(guest, "POST", g + "/matches/join",
                                  {{"game_id", 1}, {"template_id", 11}}, Key("join-2"));
    EXPECT_EQ(refused.status, 402);
    // The balance is raised behind the server's back so that the refused join would now be
    // affordable. If "join-2" were run again it would answer 200 and take 100; "join-3" does just
    // that further down and leaves 400.
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute("UPDATE players SET hard_cents = 500 WHERE id = ?", {guest.id});
        return true;
    });
    EXPECT_EQ(h.AsGuest(guest, "POST", g + "/matches/join", {{"game_id", 1}, {"template_id", 11}},
                        Key("join-2"))
                  .status,
              402);
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 500);
    // A new key is a new request.
    EXPECT_EQ(h.AsGuest(guest, "POST", g + "/matches/join", {{"game_id", 1}, {"template_id", 11}},
                        Key("join-3"))
                  .status,
              200);
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 400);
}

// A key reused for another request is an error of the caller's, not a repeat: answering it
// with the first reply would tell a client its second request was applied.
TEST(Idempotency, AKeyReusedWithAnotherBodyIsRefusedAndAppliesNothing) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string join = "/guests/" + std::to_string(guest.id) + "/matches/join";
    HttpReply first =
        h.AsGuest(guest, "POST", join, {{"game_id", 1}, {"template_id", 12}}, Key("join-1"));
    ASSERT_EQ(first.status, 200) << first.raw;
    h.clock().Advance(40);
    HttpReply other =
        h.AsGuest(guest, "POST", join, {{"game_id", 2}, {"template_id", 22}}, Key("join-1"));
    EXPECT_EQ(other.status, 422) << other.raw;
    EXPECT_FALSE(other.body["state"].get<bool>());
    EXPECT_FALSE(other.body.contains("match"));
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {guest.id}), 1);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000);
    // The same body in another key order and spacing is still the same request.
    HttpReply reordered =
        h.Call("POST", join,
               Json::parse(R"({"template_id": 12, "device_uid": ")" + guest.device +
                           R"(", "game_id": 1, "ip_address": "127.0.0.1\n"})"),
               {{"guest_token", guest.token}, {"Idempotency-Key", "join-1"}});
    EXPECT_EQ(reordered.status, 200) << reordered.raw;
    EXPECT_EQ(reordered.body, first.body);
}

// Both guests send the same key text. If keys were looked up without their caller, b would receive
// a's reply, no join would be made for b, and b's balance would still be 10000.
TEST(Idempotency, KeysBelongToTheirCaller) {
    ServerHarness h;
    GuestLogin a = h.NewGuest(), b = h.NewGuest();
    for (const GuestLogin& guest : {a, b}) {
        h.AsGuest(guest, "POST", "/guests/" + std::to_string(guest.id) + "/matches/join",
                  {{"game_id", 1}, {"template_id", 12}}, Key("same-key"));
    }
    EXPECT_EQ(h.Cents(a.id, "soft_cents"), 8000);
    EXPECT_EQ(h.Cents(b.id, "soft_cents"), 8000);
}

// A device id is whatever the sender writes: it never brings back someone's guest. Only a
// repeat of the one creation (its Idempotency-Key) does, for the sender that made it.
TEST(Idempotency, AGuestCreationWithAnotherDevicesIdNeverTakesThatGuestOver) {
    ServerHarness h;
    Json tablet = ServerHarness::ClientBody(Json::object(), "tablet");
    HttpReply owner = h.Call("POST", "/guests", tablet, Key("guest-1"));
    ASSERT_EQ(owner.status, 200);
    GuestLogin guest{owner.body["id"], owner.body["guest_token"], "tablet"};
    std::string path = "/guests/" + std::to_string(guest.id);

    // Within the same second, without a key, with another key, and a minute later.
    HttpReply bare = h.Call("POST", "/guests", tablet);
    HttpReply other_key = h.Call("POST", "/guests", tablet, Key("guest-2"));
    h.clock().Advance(61);
    HttpReply later = h.Call("POST", "/guests", tablet, Key("guest-3"));
    for (const HttpReply* second : {&bare, &other_key, &later}) {
        ASSERT_EQ(second->status, 200) << second->raw;
        EXPECT_NE(second->body["id"], guest.id);
    }
    EXPECT_EQ(h.AsGuest(guest, "GET", path).status, 200) << "the owner's credential still works";

    // The repeat of the first creation is that guest, for that device only.
    HttpReply repeat = h.Call("POST", "/guests", tablet, Key("guest-1"));
    ASSERT_EQ(repeat.status, 200);
    EXPECT_EQ(repeat.body["id"], guest.id);
    HttpReply elsewhere = h.Call(
        "POST", "/guests", ServerHarness::ClientBody(Json::object(), "phone"), Key("guest-1"));
    EXPECT_NE(elsewhere.body["id"], guest.id);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM players WHERE is_guest = 1"), 5);
}

// NewAccount opens the first session and the first log-in the second, so a count of 2 means the
// repeat opened none. A third row would mean it was treated as a new log-in.
TEST(Idempotency, ARepeatedLogInReissuesTokensForTheSameSession) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("kim");
    Json body = ServerHarness::ClientBody(
        {{"email", account.email}, {"password", account.password}}, "laptop");
    HttpReply first = h.Call("POST", "/accounts/login", body, Key("login-1"));
    HttpReply repeat = h.Call("POST", "/accounts/login", body, Key("login-1"));
    ASSERT_EQ(repeat.status, 200) << repeat.raw;
    EXPECT_NE(first.body["tokens"]["access_token"], repeat.body["tokens"]["access_token"]);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM sessions WHERE player_id = ?", {account.id}), 2);
    httplib::Headers old{{"access_token", first.body["tokens"]["access_token"].get<std::string>()}};
    httplib::Headers fresh{
        {"access_token", repeat.body["tokens"]["access_token"].get<std::string>()}};
    // The id -1 stands for whichever account the token belongs to, so the same path can try both
    // tokens.
    EXPECT_EQ(h.Call("GET", "/accounts/-1", nullptr, old).status, 401);
    EXPECT_EQ(h.Call("GET", "/accounts/-1", nullptr, fresh).status, 200);
    // The first refresh token stopped working as well.
    Json renew = ServerHarness::ClientBody(
        {{"refresh_token", first.body["tokens"]["refresh_token"]}}, "laptop");
    EXPECT_EQ(h.Call("POST", "/accounts/-1/refresh-token", renew).status, 401);
}

}  // namespace
}  // namespace Velmora::Server::Testing
