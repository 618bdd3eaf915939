/*
 * Checks the lists a guest reads back over HTTP: the templates on offer, the match results and the
 * prizes to collect. Each test builds its own harness, plays through the API and compares replies,
 * either with the order the joins imply or with the raw text from a second server on the same
 * database. Time moves through the harness clock, which decides which joins share a second and
 * when a waiting match finishes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "server/support/log.hpp"
#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int64_t kPractice = 10;  // Match 3, free, 1 place, 10 coins for rank 1
constexpr int64_t kStarterBrawl = 46;

// For a guest with id 7, G(guest, "/matches") gives "/guests/7/matches".
std::string G(const GuestLogin& guest, const std::string& rest) {
    return "/guests/" + std::to_string(guest.id) + rest;
}

// Templates sit inside their game, so both levels are searched; an empty list offers nothing.
bool Offers(const Json& games, int64_t template_id) {
    for (const Json& game : games) {
        for (const Json& t : game["templates"]) {
            if (t["id_template"] == template_id) return true;
        }
    }
    return false;
}

// The raw reply of a second server that opens the same database: its lists are built afresh.
std::string FreshReply(ServerHarness& h, const GuestLogin& guest, const std::string& route) {
    ServerOptions options;
    options.port = 0;
    options.database = h.database_address();
    // The guest's token came from the harness's server, so this one uses the harness's key file
    // along with its database. The outbox is a separate file.
    options.key_file = h.folder() / "server.db.key";
    options.outbox = h.folder() / "outbox-fresh.jsonl";
    options.sweep_seconds = 0;
    // The same value the calling test gives its harness, so that the two servers do not differ in
    // this setting.
    options.settings.house_wait_seconds = -1;
    VelmoraServer fresh(options);
    fresh.Start();
    httplib::Client client("127.0.0.1", fresh.port());
    auto reply = client.Get(G(guest, route).c_str(), {{"guest_token", guest.token}});
    // Without a reply the empty string makes the caller's comparison fail instead of dereferencing
    // nothing.
    return reply ? reply->body : std::string();
}

TEST(TemplateList, EachPlayerSeesATutorialUntilEnteringItAndTheKeptListEqualsAFreshOne) {
    ServerHarness h(-1);
    GuestLogin entrant = h.NewGuest();
    GuestLogin other = h.NewGuest();
    HttpReply before = h.AsGuest(entrant, "GET", G(entrant, "/templates"));
    ASSERT_EQ(before.status, 200) << before.raw;
    EXPECT_TRUE(Offers(before.body, kStarterBrawl));

    HttpReply join = h.AsGuest(entrant, "POST", G(entrant, "/matches/join"),
                               {{"game_id", 1}, {"template_id", kStarterBrawl}});
    ASSERT_EQ(join.status, 200) << join.raw;

    HttpReply entrant_after = h.AsGuest(entrant, "GET", G(entrant, "/templates"));
    HttpReply other_after = h.AsGuest(other, "GET", G(other, "/templates"));
    EXPECT_FALSE(Offers(entrant_after.body, kStarterBrawl));
    EXPECT_TRUE(Offers(entrant_after.body, kPractice));
    // Compares one guest's list from before the join with the other guest's list from after it,
    // byte for byte. It holds only if the join left the other guest's list alone and the text does
    // not vary between players who have entered nothing.
    EXPECT_EQ(other_after.raw, before.raw);
    // Raw text is compared rather than parsed JSON, so a difference in order or formatting fails
    // too.
    EXPECT_EQ(entrant_after.raw, FreshReply(h, entrant, "/templates"));
    EXPECT_EQ(other_after.raw, FreshReply(h, other, "/templates"));
    EXPECT_EQ(h.AsGuest(entrant, "GET", G(entrant, "/startup")).body["games_and_templates"],
              entrant_after.body);
}

// Matches joined in the same second: the results list them newest entry first with ties
// by the higher match id, the prizes to collect newest entry first.
TEST(HistoryReads, ResultsAndPrizesKeepTheirOrderWhenEntriesShareAJoinTime) {
    ServerHarness h(-1);
    GuestLogin guest = h.NewGuest();
    std::vector<int64_t> joined;
    for (int second = 0; second < 2; ++second) {
        for (int i = 0; i < 4; ++i) {
            HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"),
                                       {{"game_id", 1}, {"template_id", kPractice}});
            ASSERT_EQ(join.status, 200) << join.raw;
            int64_t match_id = join.body["match"]["match_id"];
            ASSERT_EQ(h.AsGuest(guest, "POST", G(guest, "/matches/save"),
                                {{"match_id", match_id}, {"score", 100}, {"match_duration", 170}})
                          .status,
                      200);
            joined.push_back(match_id);
        }
        // Moves only after four joins, which gives two groups of four that share a join time.
        h.clock().Advance(1);
    }
    std::vector<int64_t> expected;
    for (int second = 1; second >= 0; --second) {
        // `joined` holds the groups back to back, so second 1 covers indexes 4 to 7. Sorting
        // through reverse iterators puts the highest id first.
        std::vector<int64_t> tied(joined.begin() + second * 4, joined.begin() + second * 4 + 4);
        std::sort(tied.rbegin(), tied.rend());
        expected.insert(expected.end(), tied.begin(), tied.end());
    }
    std::vector<int64_t> listed;
    for (const Json& r : h.AsGuest(guest, "GET", G(guest, "/matches")).body) {
        EXPECT_EQ(r["match_state"], "finished");
        listed.push_back(r["match_id"]);
    }
    EXPECT_EQ(listed, expected);

    std::vector<int64_t> prizes;
    for (const Json& r : h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed")).body) {
        prizes.push_back(r["reward_id"]);
    }
    // Here ties follow the reverse of the join order, not the id. If one second's matches were
    // joined as 3, 1, 4, 2, the results would list 4, 3, 2, 1 but the prizes 2, 4, 1, 3.
    EXPECT_EQ(prizes, std::vector<int64_t>(joined.rbegin(), joined.rend()));
}

// A match still waiting for its players is brought up to date by every history read, so a
// prize shows up in the list of prizes without the results being read first.
TEST(HistoryReads, APrizeToCollectShowsOnceItsMatchFinishesWhateverIsReadFirst) {
    ServerHarness h(20);
    GuestLogin guest = h.NewGuest();
    int64_t match_id =
        h.AsGuest(guest, "POST", G(guest, "/matches/join"), {{"game_id", 1}, {"template_id", 12}})
            .body["match"]["match_id"];
    h.AsGuest(guest, "POST", G(guest, "/matches/save"),
              {{"match_id", match_id}, {"score", 99999}, {"match_duration", 170}});
    // Nothing has finished yet, and the reply must be an empty array, not null or an error object.
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed")).body, Json::array());
    // Exactly the 20 given to the harness, so the match has to finish on reaching the limit, not
    // one second later.
    h.clock().Advance(20);
    // No results were read since the clock moved, so this request itself has to bring the match up
    // to date.
    Json prizes = h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed")).body;
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0]["reward_id"], match_id);
    EXPECT_EQ(h.AsGuest(guest, "PUT", G(guest, "/rewards/matches/redeemall")).status, 200);
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed")).body, Json::array());
    // Redeeming takes the prize off the list above, but the match stays in the results, marked as
    // collected.
    EXPECT_TRUE(h.AsGuest(guest, "GET", G(guest, "/matches")).body[0]["reward_collected"]);
}

}  // namespace
}  // namespace Velmora::Server::Testing
