#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int64_t kCoinClash = 12;  // Match 3, 20 coins, 5 places, prizes 60/30/10
constexpr int64_t kPractice = 10;   // Match 3, free, 1 place, 10 coins for rank 1
constexpr int64_t kStarterBrawl = 46;

// The rest is appended as it stands, so it must be empty or begin with a slash: guest 7 with
// "/matches" gives "/guests/7/matches", and an empty rest names the guest itself.
std::string G(const GuestLogin& guest, const std::string& rest) {
    return "/guests/" + std::to_string(guest.id) + rest;
}

// The game is fixed at 1, so the first-match test, which joins game 2, builds its own body.
Json JoinBody(int64_t template_id, bool rewarded = false) {
    return {{"game_id", 1}, {"template_id", template_id}, {"isRewarded", rewarded}};
}

// The score is a double because clients may send fractions; the table keeps a whole number, as the
// test with 1234.4 shows. The duration is the same in every save, so no test here depends on it.
Json SaveBody(int64_t match_id, double score) {
    return {{"match_id", match_id}, {"score", score}, {"match_duration", 175.5}};
}

TEST(ClientRoad, StartupHoldsEverythingTheClientReadsAtLaunch) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    HttpReply startup = h.AsGuest(guest, "GET", G(guest, "/startup"));
    ASSERT_EQ(startup.status, 200) << startup.raw;
    const Json& s = startup.body;
    EXPECT_TRUE(s["is_guest"].get<bool>());
    EXPECT_FALSE(s.contains("message"));
    EXPECT_EQ(s["info"]["id"], guest.id);
    EXPECT_EQ(s["info"]["level"], 1);
    EXPECT_FALSE(s["info"].contains("guest_token"));
    EXPECT_EQ(s["games_and_templates"].size(), 4u);
    EXPECT_EQ(s["games_and_templates"][0]["templates"][0]["id_template"], kPractice);
    EXPECT_EQ(s["games_and_templates"][0]["templates"][1]["entry_price_type"], "premium");
    EXPECT_EQ(s["equipped_cosmetics"].size(), 3u);
    EXPECT_EQ(s["quests"].size(), 8u);
    // An empty list would let the loop below pass without checking anything. Level ids must start
    // at 1 and have no gaps, so index 0 holds level 1.
    ASSERT_FALSE(s["levels"].empty());
    for (size_t i = 0; i < s["levels"].size(); ++i) EXPECT_EQ(s["levels"][i]["level_id"], i + 1);
    EXPECT_EQ(s["velmora_values"]["SHOP_BONUS_COINS_AMOUNT"], 50.0);
    EXPECT_TRUE(s["match_summary"].is_array());
    EXPECT_FALSE(s["products"].empty());

    // The lists the menus reload agree with start-up.
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/templates")).body, s["games_and_templates"]);
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/quests")).body, s["quests"]);
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "")).body["id"], guest.id);
}

TEST(ClientRoad, GuestJoinsSavesIsRankedAndRedeemsThePrizeOnce) {
    ServerHarness h(20);
    GuestLogin guest = h.NewGuest();
    HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash));
    ASSERT_EQ(join.status, 200) << join.raw;
    EXPECT_TRUE(join.body["state"].get<bool>());
    int64_t match_id = join.body["match"]["match_id"];
    EXPECT_EQ(join.body["match"]["match_state"], "ongoing");
    EXPECT_EQ(join.body["ranking"].size(), 1u);
    EXPECT_EQ(join.body["ranking"][0]["id"], guest.id);
    EXPECT_EQ(join.body["ranking"][0]["username"], std::to_string(guest.id));
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 10000 - 2000);

    HttpReply saved =
        h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 99999.0));
    ASSERT_EQ(saved.status, 200) << saved.raw;
    EXPECT_EQ(saved.body["new_level"], 1);
    EXPECT_EQ(saved.body["accumulated_xp"], 50);

    // Still waiting for others: the match is not over and nothing can be collected.
    HttpReply early = h.AsGuest(
        guest, "PUT", G(guest, "/rewards/matches/" + std::to_string(match_id) + "/redeemall"));
    EXPECT_EQ(early.status, 409);
    EXPECT_EQ(early.body["new_level"], 1);

    h.clock().Advance(21);
    HttpReply results = h.AsGuest(guest, "GET", G(guest, "/matches"));
    ASSERT_EQ(results.body.size(), 1u);
    EXPECT_EQ(results.body[0]["match_state"], "finished");
    EXPECT_EQ(results.body[0]["ranked"], 1);
    EXPECT_EQ(results.body[0]["game_name"], "Match 3");
    EXPECT_EQ(results.body[0]["soft_currency_amount"], 60.0);
    EXPECT_FALSE(results.body[0]["reward_collected"].get<bool>());

    HttpReply ranking = h.Call("GET", "/matches/" + std::to_string(match_id) + "/ranking");
    ASSERT_EQ(ranking.body.size(), 5u);
    EXPECT_EQ(ranking.body[0]["id"], guest.id);
    EXPECT_EQ(ranking.body[0]["soft_rewards"], 60.0);
    for (size_t i = 1; i < 5; ++i) {
        // House players are not marked: they read as the guests they stand in for.
        EXPECT_FALSE(ranking.body[i].contains("is_house"));
        EXPECT_TRUE(ranking.body[i]["is_guest"].get<bool>());
        EXPECT_EQ(ranking.body[i]["username"], ranking.body[i]["id"].dump());
        EXPECT_EQ(ranking.body[i]["player_match_state"], "finished");
        EXPECT_FALSE(ranking.body[i].contains("email"));
    }

    HttpReply unredeemed = h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed"));
    ASSERT_EQ(unredeemed.body.size(), 1u);
    EXPECT_EQ(unredeemed.body[0]["type"], "soft_currency");
    EXPECT_EQ(unredeemed.body[0]["amount"], 60.0);

    std::string redeem = G(guest, "/rewards/matches/" + std::to_string(match_id) + "/redeemall");
    HttpReply first = h.AsGuest(guest, "PUT", redeem);
    EXPECT_EQ(first.status, 200) << first.raw;
    EXPECT_TRUE(first.body["state"].get<bool>());
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000 + 6000);
    HttpReply again = h.AsGuest(guest, "PUT", redeem);
    EXPECT_EQ(again.status, 409);
    EXPECT_FALSE(again.body["state"].get<bool>());
    EXPECT_EQ(again.body["accumulated_xp"], 50);
    EXPECT_EQ(h.AsGuest(guest, "PUT", G(guest, "/rewards/matches/redeemall")).status, 409);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 14000);
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed")).body, Json::array());
}

TEST(ClientRoad, TwoPlayersShareAMatchAndTheSweepFinishesIt) {
    ServerHarness h(20);
    GuestLogin a = h.NewGuest(), b = h.NewGuest();
    int64_t match_a =
        h.AsGuest(a, "POST", G(a, "/matches/join"), JoinBody(kCoinClash)).body["match"]["match_id"];
    int64_t match_b =
        h.AsGuest(b, "POST", G(b, "/matches/join"), JoinBody(kCoinClash)).body["match"]["match_id"];
    // The second guest must be placed in the match that is still open, not in a new one.
    EXPECT_EQ(match_a, match_b);
    h.AsGuest(a, "POST", G(a, "/matches/save"), SaveBody(match_a, 50000));
    h.AsGuest(b, "POST", G(b, "/matches/save"), SaveBody(match_b, 60000));
    h.clock().Advance(20);
    // The sweep is called directly and the result is read from the tables, so no request of a
    // player can be what finished the match.
    h.server().SweepNow();
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM matches WHERE id = ? AND state = 'finished'", {match_a}),
        1);
    // 60000 beats 50000, so b is first and a second. This also needs the house scores to stay
    // below both.
    EXPECT_EQ(h.QueryInt("SELECT rank FROM match_players WHERE match_id = ? AND player_id = ?",
                         {match_a, b.id}),
              1);
    EXPECT_EQ(h.QueryInt("SELECT rank FROM match_players WHERE match_id = ? AND player_id = ?",
                         {match_a, a.id}),
              2);
    EXPECT_EQ(h.QueryInt("SELECT total_wins FROM players WHERE id = ?", {b.id}), 1);
    // Five places less two guests leaves three for the house.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ? AND is_house = 1",
                         {match_a}),
              3);
}

TEST(ClientRoad, AMatchThatWonNothingCountsAsCollected) {
    // House players in a cash match only when the server is told to seat them there.
    ServerHarness h(
        [](ServerOptions& options) { options.settings.house_players = HouseSeats::All; });
    GuestLogin guest = h.NewGuest();
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute("UPDATE players SET hard_cents = 100 WHERE id = ?", {guest.id});
        return true;
    });
    // Three places, a prize for rank 1 only; house scores start at 800.
    int64_t match_id =
        h.AsGuest(guest, "POST", G(guest, "/matches/join"), {{"game_id", 1}, {"template_id", 11}})
            .body["match"]["match_id"];
    h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, -5));
    h.clock().Advance(20);
    Json results = h.AsGuest(guest, "GET", G(guest, "/matches")).body;
    EXPECT_EQ(results[0]["ranked"], 3);
    EXPECT_TRUE(results[0]["reward_collected"].get<bool>());
    EXPECT_EQ(results[0]["rewards"], Json::array());
    HttpReply redeem = h.AsGuest(
        guest, "PUT", G(guest, "/rewards/matches/" + std::to_string(match_id) + "/redeemall"));
    EXPECT_EQ(redeem.status, 200);
    EXPECT_TRUE(redeem.body["state"].get<bool>());
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 0);
}

TEST(ClientRoad, StarterBrawlComesFullAndThePlayerAlwaysWins) {
    struct Case {
        double score;
        // The score expected for the best house player. For 30, 5 percent is 1.5, rounded to 2, so
        // 28; for 50 it is 2.5, rounded to the even 2, so 48; for -100 it is 5, so -105.
        int64_t house_score;
    };
    // s - round-half-even(0.05 |s|), and -114 for a score of 0.
    for (Case c : {Case{1000, 950}, Case{0, -114}, Case{10, 10}, Case{30, 28}, Case{50, 48},
                   Case{-100, -105}}) {
        SCOPED_TRACE(c.score);
        // A wait of -1 keeps house players out of ordinary matches, so the five places filled at
        // the join come from this template itself.
        ServerHarness h(-1);
        GuestLogin guest = h.NewGuest();
        HttpReply join =
            h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kStarterBrawl));
        ASSERT_EQ(join.status, 200) << join.raw;
        ASSERT_EQ(join.body["ranking"].size(), 5u);
        int64_t match_id = join.body["match"]["match_id"];
        h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, c.score));
        // The clock hasn't moved, so the save alone must finish the match.
        HttpReply ranking = h.Call("GET", "/matches/" + std::to_string(match_id) + "/ranking");
        ASSERT_EQ(ranking.body.size(), 5u);
        EXPECT_EQ(ranking.body[0]["match_state"], "finished");
        // For a score of 10 the house score is also 10, because 0.5 rounds to the even 0. The
        // guest must be placed first in that tie as well.
        EXPECT_EQ(ranking.body[0]["id"], guest.id);
        EXPECT_EQ(ranking.body[1]["score"], c.house_score);
        // Played once: the card is gone and a second entry is refused.
        EXPECT_EQ(
            h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kStarterBrawl)).status,
            409);
    }
}

TEST(ClientRoad, FirstMatchIsFreeAndOnlyOnce) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    // No template is named: isFirstMatch leaves the choice to the server, which must answer with
    // template 20 for game 2.
    Json body{{"game_id", 2}, {"isFirstMatch", true}};
    HttpReply first = h.AsGuest(guest, "POST", G(guest, "/matches/join"), body);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.body["match"]["tournament"]["id_template"], 20);
    int64_t match_id = first.body["match"]["match_id"];
    h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 10));
    // The right to a first match is used up by the first join, so the same body is now refused.
    EXPECT_EQ(h.AsGuest(guest, "POST", G(guest, "/matches/join"), body).status, 409);
    // Still the starting amount: no fee was taken, and the prize isn't credited until it is
    // redeemed.
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 10000);
    // A one-place practice match is over once saved, and its prize is waiting.
    HttpReply unredeemed = h.AsGuest(guest, "GET", G(guest, "/rewards/matches/unredeemed"));
    ASSERT_EQ(unredeemed.body.size(), 1u);
    EXPECT_EQ(unredeemed.body[0]["amount"], 10.0);
}

TEST(ClientRoad, EntryFeesAreTakenByEntryType) {
    struct Case {
        const char* name;
        int64_t template_id;
        bool rewarded;
        int64_t bonus_cents;  // premium money given first
        int status;
        int64_t soft_after;
        int64_t cash_after;
    };
    const Case cases[] = {
        {"coins", 12, false, 0, 200, 8000, 0},
        {"premium without money", 11, false, 0, 402, 10000, 0},
        {"premium from the bonus pot", 11, false, 150, 200, 10000, 0},
        {"both needs money and coins", 13, false, 50, 200, 9000, 0},
        {"ads without the advert", 14, false, 0, 400, 10000, 0},
        {"ads with the advert", 14, true, 0, 200, 10000, 0},
        {"advert on a coin tournament", 12, true, 0, 200, 10000, 0},
        {"advert on a premium tournament", 11, true, 0, 400, 10000, 0},
    };
    ServerHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestLogin guest = h.NewGuest();
        h.server().store().Write([&](Transaction& tx) {
            tx.Execute("UPDATE players SET bonus_cents = ? WHERE id = ?",
                       {c.bonus_cents, guest.id});
            return true;
        });
        HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"),
                                   JoinBody(c.template_id, c.rewarded));
        EXPECT_EQ(join.status, c.status) << join.raw;
        EXPECT_EQ(join.body["state"].get<bool>(), c.status == 200);
        if (c.status != 200) {
            EXPECT_FALSE(join.body["message"].get<std::string>().empty());
        }
        EXPECT_EQ(h.Cents(guest.id, "soft_cents"), c.soft_after);
        EXPECT_EQ(h.Cents(guest.id, "hard_cents"), c.cash_after);
    }
    EXPECT_EQ(
        h.QueryInt("SELECT MIN(bonus_cents) FROM players WHERE is_guest = 1 AND bonus_cents > 0"),
        50);
    // An ads tournament without a yes about the advert is a free entry: refused.
    for (Json body : {Json{{"game_id", 1}, {"template_id", 14}, {"isRewarded", nullptr}},
                      Json{{"game_id", 1}, {"template_id", 14}}}) {
        SCOPED_TRACE(body.dump());
        GuestLogin guest = h.NewGuest();
        HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"), body);
        EXPECT_EQ(join.status, 400) << join.raw;
        EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {guest.id}),
                  0);
    }
}

TEST(ClientRoad, ASecondSaveChangesNothing) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    int64_t match_id = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash))
                           .body["match"]["match_id"];
    HttpReply first =
        h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 1234.4));
    HttpReply second =
        h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 99999));
    // A repeated save is answered like the first one, with the same body, so a client that lost
    // the reply can send it again. The higher second score must not replace the first.
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(first.body, second.body);
    // 1234.4 is stored as 1234.
    EXPECT_EQ(h.QueryInt("SELECT score FROM match_players WHERE match_id = ? AND player_id = ?",
                         {match_id, guest.id}),
              1234);
    // The 50 xp for a save are given once, not once per request.
    EXPECT_EQ(h.Cents(guest.id, "xp"), 50);
}

TEST(ClientRoad, AJoinRepeatedSoonGivesTheSameMatchWithoutASecondFee) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    HttpReply first = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash));
    HttpReply second = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash));
    EXPECT_EQ(first.body["match"]["match_id"], second.body["match"]["match_id"]);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 8000);
    // At 31 the second join no longer counts as a repeat of the first. It opens a different match
    // and takes another 2000 cents, from 8000 to 6000.
    h.clock().Advance(31);
    HttpReply later = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash));
    EXPECT_NE(later.body["match"]["match_id"], first.body["match"]["match_id"]);
    EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 6000);
}

TEST(ClientRoad, SavesOutsideTheWindowAreRefusedWithTheCurrentLevel) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    int64_t match_id = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kCoinClash))
                           .body["match"]["match_id"];
    // One step past 3600 since the join, so the save comes too late. The refusal reports level 1
    // and 0 xp, which shows that the late score earned nothing.
    h.clock().Advance(3601);
    HttpReply late = h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 500));
    EXPECT_EQ(late.status, 409);
    EXPECT_FALSE(late.body["state"].get<bool>());
    EXPECT_EQ(late.body["new_level"], 1);
    EXPECT_EQ(late.body["accumulated_xp"], 0);
}

TEST(ClientRoad, WithoutHousePlayersAMatchNotFullIsForfeitedAndFeesReturn) {
    ServerHarness h(-1);
    GuestLogin guest = h.NewGuest();
    h.server().store().Write([&](Transaction& tx) {
        // The money is split over two pots, 30 and 100, and neither the fee of 100 nor its refund
        // can be checked with one pot alone.
        tx.Execute("UPDATE players SET bonus_cents = 30, hard_cents = 100 WHERE id = ?",
                   {guest.id});
        return true;
    });
    int64_t match_id =
        h.AsGuest(guest, "POST", G(guest, "/matches/join"), {{"game_id", 1}, {"template_id", 11}})
            .body["match"]["match_id"];
    // 130 less the fee of 100 leaves 30. Only the sum is compared here, so the order in which the
    // pots are used isn't fixed by this line.
    EXPECT_EQ(h.Cents(guest.id, "bonus_cents") + h.Cents(guest.id, "hard_cents"), 30);
    h.AsGuest(guest, "POST", G(guest, "/matches/save"), SaveBody(match_id, 500));
    // After 60 the guest is still alone, where a harness with a wait of 20 would have filled the
    // places.
    h.clock().Advance(60);
    EXPECT_EQ(h.Call("GET", "/matches/" + std::to_string(match_id) + "/ranking").body.size(), 1u);
    h.clock().Advance(86400);
    h.server().SweepNow();
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/matches")).body[0]["match_state"], "forfeit");
    // The refund must go back to the pots it came from: 30 and 100, not 130 in one of them.
    EXPECT_EQ(h.Cents(guest.id, "bonus_cents"), 30);
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 100);
}

// Listing quests reads what is held and assigns only what a new period lacks.
TEST(ClientRoad, TheQuestListDealsEachPeriodOnceAndKeepsItAfterwards) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    auto ids_of = [&](const std::string& type) {
        std::vector<int64_t> ids;
        for (const Json& q : h.AsGuest(guest, "GET", G(guest, "/quests")).body) {
            if (q["quest_type"] == type) ids.push_back(q["quest_id"]);
        }
        return ids;
    };
    std::vector<int64_t> daily = ids_of("DAILY");
    std::vector<int64_t> weekly = ids_of("WEEKLY");
    EXPECT_EQ(daily.size(), 4u);
    EXPECT_EQ(weekly.size(), 4u);
    EXPECT_EQ(ids_of("DAILY"), daily);
    h.clock().Advance(24 * 3600);  // Friday: a new day in the same week
    std::vector<int64_t> next_day = ids_of("DAILY");
    EXPECT_EQ(next_day.size(), 4u);
    for (int64_t id : next_day) EXPECT_EQ(std::count(daily.begin(), daily.end(), id), 0);
    EXPECT_EQ(ids_of("WEEKLY"), weekly);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM player_quests WHERE player_id = ?", {guest.id}), 12);
}

TEST(ClientRoad, TrackedQuestsProgressAtSaveAndRedeemOnce) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    h.AsGuest(guest, "GET", G(guest, "/quests"));
    int64_t match_id = h.AsGuest(guest, "POST", G(guest, "/matches/join"), JoinBody(kPractice))
                           .body["match"]["match_id"];
    // Four of the five daily quests are dealt; at least one of these two is among them.
    Json tracked = Json::array({
        {{"quest_check_game_id", 1},
         {"quest_check_type", "COMPLETE_CONDITION"},
         {"quest_check_data", "BLUE"},
         {"current_progression", 5}},
        {{"quest_check_game_id", 1},
         {"quest_check_type", "DESTROY_ITEM_NB"},
         {"quest_check_data", "STRAWBERRY"},
         {"current_progression", 500}},
        {{"quest_check_game_id", 3},
         {"quest_check_type", "DESTROY_ITEM_NB"},
         {"quest_check_data", "PINK"},
         {"current_progression", 500}},
    });
    Json body = SaveBody(match_id, 100);
    body["tracked_quests"] = tracked;
    ASSERT_EQ(h.AsGuest(guest, "POST", G(guest, "/matches/save"), body).status, 200);
    Json quests = h.AsGuest(guest, "GET", G(guest, "/quests")).body;
    Json completed = Json::array();
    for (const Json& q : quests) {
        if (q["is_completed"].get<bool>()) completed.push_back(q);
        // The entries send far more than a quest may need, such as 500, so progress has to be
        // capped at the maximum.
        EXPECT_LE(q["current_progression"].get<double>(), q["max_progression"].get<double>());
    }
    // The redeem below uses completed[0], so an empty list must stop the test here.
    ASSERT_FALSE(completed.empty());
    // Progress from another game's entry never counts.
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM player_quests q JOIN quest_defs d ON d.id = q.quest_def_id"
                   " WHERE q.player_id = ? AND d.check_data = 'PINK' AND q.progress > 0",
                   {guest.id}),
        0);
    // Read after the save, so the difference below holds the quest reward alone.
    int64_t before = h.Cents(guest.id, "soft_cents");
    std::string redeem =
        G(guest,
          "/rewards/quests/" + std::to_string(completed[0]["quest_id"].get<int64_t>()) + "/redeem");
    EXPECT_EQ(h.AsGuest(guest, "POST", redeem).status, 200);
    // The reply gives coins and the table cents, so a reward of 25.0 must add 2500.
    EXPECT_EQ(
        h.Cents(guest.id, "soft_cents"),
        before + static_cast<int64_t>(completed[0]["soft_currency_amount"].get<double>() * 100));
    EXPECT_EQ(h.AsGuest(guest, "POST", redeem).status, 409);
}

}  // namespace
}  // namespace Velmora::Server::Testing
