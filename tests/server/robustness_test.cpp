/*
 * Sends the server requests it must refuse and checks both the answer and the stored state
 * afterwards, then covers a few small endpoints that need no log-in. Each test starts its own
 * harness, so guests, matches and balances begin afresh. Where the exact bytes matter the tests
 * use an HTTP client directly, since the harness calls take a JSON value and could not send a
 * broken one.
 */
#include <gtest/gtest.h>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

TEST(Robustness, MalformedRequestsGetAJsonRefusalAndChangeNothing) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    // One valid join comes first: it gives the save cases a real match id, so they fail for the
    // fault under test and not for an unknown match, and it sets the state that must be unchanged
    // at the end.
    int64_t match_id =
        h.AsGuest(guest, "POST", "/guests/" + std::to_string(guest.id) + "/matches/join",
                  {{"game_id", 1}, {"template_id", 12}})
            .body["match"]["match_id"];
    std::string g = "/guests/" + std::to_string(guest.id);
    // The body is kept as text so that a case can hold JSON that does not parse. The name is only
    // used in the failure trace.
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        std::string raw_body;
        int status;
    };
    // Faults of form expect 400, and well-formed requests for something that does not exist expect
    // 404; the quest that cannot be redeemed expects 409. The overlong id has twenty digits, past
    // the largest 64-bit integer, 9223372036854775807, so it must be refused as malformed and not
    // be cut down to some other id.
    const Case cases[] = {
        {"not JSON", "POST", g + "/matches/join", "{\"game_id\": 1,", 400},
        {"an array body", "POST", g + "/matches/join", "[1,2]", 400},
        {"a text id", "POST", g + "/matches/join", R"({"game_id":"one","template_id":12})", 400},
        {"a fractional id", "POST", g + "/matches/join", R"({"game_id":1.5,"template_id":12})",
         400},
        {"a text flag", "POST", g + "/matches/join",
         R"({"game_id":1,"template_id":13,"isRewarded":"yes"})", 400},
        {"no template", "POST", g + "/matches/join", R"({"game_id":1})", 400},
        {"unknown template", "POST", g + "/matches/join", R"({"game_id":1,"template_id":9999})",
         404},
        {"template of another game", "POST", g + "/matches/join",
         R"({"game_id":2,"template_id":12})", 404},
        {"a text score", "POST", g + "/matches/save",
         R"({"match_id":)" + std::to_string(match_id) + R"(,"score":"high"})", 400},
        {"tracked quests not a list", "POST", g + "/matches/save",
         R"({"match_id":)" + std::to_string(match_id) + R"(,"score":5,"tracked_quests":{}})", 400},
        {"a bad tracked entry", "POST", g + "/matches/save",
         R"({"match_id":)" + std::to_string(match_id) +
             R"(,"score":5,"tracked_quests":[{"current_progression":"x"}]})",
         400},
        {"no match id", "POST", g + "/matches/save", R"({"score":5})", 400},
        {"unknown match", "POST", g + "/matches/save", R"({"match_id":77,"score":5})", 404},
        {"an id too long", "GET", "/matches/99999999999999999999/ranking", "", 400},
        {"unknown match ranking", "GET", "/matches/42/ranking", "", 404},
        {"unknown guest", "GET", "/guests/42/startup", "", 404},
        {"unknown route", "GET", "/nothing/here", "", 404},
        {"unknown method on a route", "PATCH", g + "/matches/join", "{}", 404},
        {"unknown product", "POST", g + "/products/999/payment", "{}", 404},
        {"unknown quest", "POST", g + "/rewards/quests/5/redeem", "{}", 409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client for each case keeps a connection closed after one bad request from
        // affecting the next.
        httplib::Client client("127.0.0.1", h.server().port());
        httplib::Headers headers{{"guest_token", guest.token}};
        httplib::Result result =
            std::string(c.method) == "GET" ? client.Get(c.path.c_str(), headers)
            : std::string(c.method) == "POST"
                ? client.Post(c.path.c_str(), headers, c.raw_body, "application/json")
                : client.Patch(c.path.c_str(), headers, c.raw_body, "application/json");
        // The result is empty when no response arrived at all, for example if the connection was
        // dropped, and must not be dereferenced then.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // With exceptions turned off, a body that is not JSON gives a discarded value, so the next
        // check can fail and print the body.
        Json body = Json::parse(result->body, nullptr, false);
        EXPECT_FALSE(body.is_discarded()) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        // Leaving out the first letter finds both Expired and expired: no refusal here may speak
        // of expiry.
        EXPECT_EQ(Json::parse(result->body, nullptr, false).dump().find("xpire"),
                  std::string::npos);
    }
    EXPECT_EQ(h.Call("GET", "/health").status, 200);
    // The balance, the single match row and its ongoing state must be just as the one accepted
    // join left them. A refused join that still took a seat would make the first count 2.
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {guest.id}), 1);
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ? AND state = 'ongoing'",
                   {match_id}),
        1);
}

TEST(Robustness, TheQuestListRefusesWithAnArray) {
    ServerHarness h;
    HttpReply reply = h.Call("GET", "/guests/42/quests");
    EXPECT_EQ(reply.status, 404);
    // Even the refusal has to be an empty array, where other refusals could be objects.
    EXPECT_EQ(reply.body, Json::array());
}

TEST(Robustness, AFailingSaveLeavesNothingHalfWritten) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    std::string g = "/guests/" + std::to_string(guest.id);
    // The match stays open through the refused save, so that the same request can be sent again
    // once it is mended.
    int64_t match_id =
        h.AsGuest(guest, "POST", g + "/matches/join", {{"game_id", 1}, {"template_id", 10}})
            .body["match"]["match_id"];
    // The score is written before the tracked entry is found malformed: all of it rolls back.
    Json body{{"match_id", match_id},
              {"score", 10},
              {"tracked_quests", Json::array({{{"quest_check_game_id", 1},
                                               {"quest_check_type", "DESTROY_ITEM_NB"},
                                               {"quest_check_data", "KIWI"},
                                               {"current_progression", 3}},
                                              7})}};
    // The first tracked entry is valid and the second is the bare number 7, so the fault shows up
    // only after there is good data that could have been written.
    EXPECT_EQ(h.AsGuest(guest, "POST", g + "/matches/save", body).status, 400);
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ? AND state = 'ongoing'",
                   {match_id}),
        1);
    EXPECT_EQ(h.Cents(guest.id, "xp"), 0);
    // SUM over no rows is NULL; COALESCE turns it into 0, so the check holds whether or not the
    // guest has quest rows yet.
    EXPECT_EQ(h.QueryInt("SELECT COALESCE(SUM(progress), 0) FROM player_quests WHERE player_id = ?",
                         {guest.id}),
              0);
    // With the list emptied the same match and score are accepted, which shows that the failed
    // save did not use up the guest's one entry.
    body["tracked_quests"] = Json::array();
    EXPECT_EQ(h.AsGuest(guest, "POST", g + "/matches/save", body).status, 200);
}

TEST(Robustness, TheIpEchoAndTheGeocoderAnswerOffline) {
    ServerHarness h;
    httplib::Client client("127.0.0.1", h.server().port());
    auto echo = client.Get("/");
    ASSERT_TRUE(echo);
    // The client connects over loopback, so that is the address the server sees and sends back.
    EXPECT_EQ(echo->body, "127.0.0.1");
    struct Case {
        const char* query;
        const char* country;
        const char* region;
    };
    // A null country means the lookup must fail, and a null region means that the region is not
    // checked. So 50.85, 4.35 need only give be, while 0, 0 and a latitude that is not a number
    // must both give the error.
    for (Case c :
         {Case{"lat=48.85&lon=2.35", "fr", "FR-IDF"}, Case{"lat=40.71&lon=-74.0", "us", "US-NY"},
          Case{"lat=34.05&lon=-118.24", "us", "US-CA"}, Case{"lat=50.85&lon=4.35", "be", nullptr},
          Case{"lat=39.16&lon=-75.52", "us", "US-DE"}, Case{"lat=52.52&lon=13.40", "de", nullptr},
          Case{"lat=0&lon=0", nullptr, nullptr}, Case{"lat=abc&lon=1", nullptr, nullptr}}) {
        SCOPED_TRACE(c.query);
        Json reply = Json::parse(
            client.Get((std::string("/reverse?format=jsonv2&") + c.query).c_str())->body);
        if (!c.country) {
            EXPECT_EQ(reply["error"], "Unable to geocode");
            continue;
        }
        EXPECT_EQ(reply["address"]["country_code"], c.country);
        if (c.region) {
            EXPECT_EQ(reply["address"]["ISO3166-2-lvl4"], c.region);
        }
    }
}

TEST(Robustness, TheSettingsLinksAreStaticPages) {
    ServerHarness h;
    for (const char* page : {"/pages/terms", "/pages/privacy", "/pages/support"}) {
        // These pages are HTML, so the checks search the raw text of the reply and not its parsed
        // body: a heading must be there and a script tag must not.
        HttpReply reply = h.Call("GET", page);
        EXPECT_EQ(reply.status, 200) << page;
        EXPECT_NE(reply.raw.find("<h1>"), std::string::npos) << page;
        EXPECT_EQ(reply.raw.find("<script"), std::string::npos) << page;
    }
    // The name after /pages/ must be a known one; others are not answered with a default page.
    EXPECT_EQ(h.Call("GET", "/pages/other").status, 404);
}

}  // namespace
}  // namespace Velmora::Server::Testing
