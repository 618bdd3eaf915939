#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int64_t kCoinClash = 12;     // Match 3, coin prizes, 5 places
constexpr int64_t kCashDuel = 11;      // Match 3, $1 entry, $2.50 for rank 1, 3 places
constexpr int64_t kCoinExchange = 47;  // Match 3, coin entry, a $1 prize, 2 places

std::string G(const GuestLogin& guest, const std::string& rest) {
    return "/guests/" + std::to_string(guest.id) + rest;
}

void GiveCash(ServerHarness& h, int64_t player_id, int64_t cents) {
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute("UPDATE players SET hard_cents = ? WHERE id = ?", {cents, player_id});
        return true;
    });
}

int64_t Join(ServerHarness& h, const GuestLogin& guest, int64_t template_id) {
    HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"),
                               {{"game_id", 1}, {"template_id", template_id}});
    EXPECT_EQ(join.status, 200) << join.raw;
    return join.body["match"].value("match_id", int64_t{0});
}

HttpReply Save(ServerHarness& h, const GuestLogin& guest, int64_t match_id, double score,
               double duration) {
    return h.AsGuest(guest, "POST", G(guest, "/matches/save"),
                     {{"match_id", match_id}, {"score", score}, {"match_duration", duration}});
}

// The allowance of a real deployment, not the test default that lets saves come at once.
auto RealAllowance(HouseSeats seats = HouseSeats::CoinPrizes) {
    return [seats](ServerOptions& options) {
        options.settings.save_allowance_seconds = 10;
        options.settings.house_players = seats;
    };
}

TEST(MatchIntegrity, HousePlayersSitOnlyWhereTheSettingLetsThem) {
    struct Case {
        HouseSeats seats;
        int64_t template_id;
        int64_t house_players;
    };
    const Case cases[] = {
        {HouseSeats::CoinPrizes, kCoinClash, 4},
        {HouseSeats::CoinPrizes, kCashDuel, 0},
        {HouseSeats::CoinPrizes, kCoinExchange, 0},
        {HouseSeats::All, kCoinClash, 4},
        {HouseSeats::All, kCashDuel, 2},
        {HouseSeats::None, kCoinClash, 0},
        {HouseSeats::None, kCashDuel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.seats)) + " template " +
                     std::to_string(c.template_id));
        ServerHarness h([&](ServerOptions& options) { options.settings.house_players = c.seats; });
        GuestLogin guest = h.NewGuest();
        GiveCash(h, guest.id, 500);
        int64_t match_id = Join(h, guest, c.template_id);
        h.clock().Advance(21);
        h.server().SweepNow();
        EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ? AND"
                             " is_house = 1",
                             {match_id}),
                  c.house_players);
    }
}

TEST(MatchIntegrity, ACoinMatchRefusesASaveNoPlayCouldGive) {
    struct Case {
        const char* name;
        int64_t seconds_since_join;
        double duration;
        double score;
        int status;
    };
    // Match 3's ceiling is 500 points a second of play, plus 10 s of allowance.
    const Case cases[] = {
        {"a whole match reported 5 s after the join", 5, 180, 900, 422},
        {"a whole match with an honest score", 181, 180, 21000, 200},
        {"a duration inside the allowance", 170, 178, 21000, 200},
        {"a score beyond the ceiling", 181, 180, 1e9, 422},
        {"a score beyond the ceiling for a short match", 31, 30, 25000, 422},
    };
    ServerHarness h(RealAllowance());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestLogin guest = h.NewGuest();
        int64_t match_id = Join(h, guest, kCoinClash);
        h.clock().Advance(c.seconds_since_join);
        HttpReply saved = Save(h, guest, match_id, c.score, c.duration);
        EXPECT_EQ(saved.status, c.status) << saved.raw;
        EXPECT_EQ(saved.body["state"].get<bool>(), c.status == 200);
        EXPECT_EQ(h.QueryInt("SELECT saved_at IS NOT NULL FROM match_players WHERE match_id = ?"
                             " AND player_id = ?",
                             {match_id, guest.id}),
                  c.status == 200 ? 1 : 0);
        if (c.status != 200) {
            EXPECT_FALSE(saved.body["message"].get<std::string>().empty());
        }
    }
}

// The attack that printed money: a fresh guest, a cash duel against house players and an
// impossible score moments after the join. The match is kept under review and pays nothing.
TEST(MatchIntegrity, ACashMatchWithAnImpossibleSaveIsHeldUnderReviewNotPaid) {
    ServerHarness h(RealAllowance(HouseSeats::All));
    GuestLogin cheat = h.NewGuest();
    GiveCash(h, cheat.id, 100);
    int64_t match_id = Join(h, cheat, kCashDuel);
    h.clock().Advance(12);
    HttpReply saved = Save(h, cheat, match_id, 1e9, 180);
    ASSERT_EQ(saved.status, 200) << saved.raw;
    EXPECT_TRUE(saved.body["state"].get<bool>());
    EXPECT_NE(saved.body["message"].get<std::string>().find("under review"), std::string::npos);
    h.clock().Advance(20);
    h.server().SweepNow();
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM matches WHERE id = ? AND state = 'under_review'",
                         {match_id}),
              1);
    HttpReply redeem = h.AsGuest(cheat, "PUT", G(cheat, "/rewards/matches/redeemall"));
    EXPECT_EQ(redeem.status, 409);
    EXPECT_EQ(h.AsGuest(cheat, "GET", G(cheat, "/rewards/matches/unredeemed")).body, Json::array());
    EXPECT_EQ(h.Cents(cheat.id, "hard_cents"), 0);
    EXPECT_EQ(
        h.QueryInt("SELECT hard_won_cents + total_wins FROM players WHERE id = ?", {cheat.id}), 0);

    // An honest save in the same kind of match, with the record that gives its score, is paid
    // as before once the record is re-played.
    GuestLogin player = h.NewGuest();
    GiveCash(h, player.id, 100);
    HttpReply join = h.AsGuest(player, "POST", G(player, "/matches/join"),
                               {{"game_id", 1}, {"template_id", kCashDuel}});
    int64_t honest = join.body["match"]["match_id"].get<int64_t>();
    h.clock().Advance(181);
    HttpReply honest_save = h.AsGuest(
        player, "POST", G(player, "/matches/save"),
        {{"match_id", honest},
         {"score", 21000},
         {"match_duration", 180},
         {"input_record",
          ServerHarness::RecordBase64("match3", join.body["match"]["match_seed"].get<uint64_t>(),
                                      "score 21000")}});
    ASSERT_EQ(honest_save.status, 200);
    h.clock().Advance(20);
    h.server().SweepNow();
    for (int i = 0; i < 500 && h.QueryInt("SELECT COUNT(*) FROM score_checks WHERE state ="
                                          " 'pending'") > 0;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status, 200);
    EXPECT_EQ(h.Cents(player.id, "hard_cents"), 250);
}

}  // namespace
}  // namespace Velmora::Server::Testing
