/*
 * Sends copies of the same requests from many threads and then checks in the database that each
 * guest's coins add up. One helper runs the whole sequence: create guests, join, save, move the
 * clock, redeem prizes, take free coins, compare the books. AllAtOnce joins its threads before
 * returning, so the stages run strictly one after another and only requests within a stage race.
 * The two tests run this sequence against one server instance and against two over one database.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int kPlayers = 24;

// Runs `work(i)` for i in [0, count) on that many threads at once.
template <typename Work>
void AllAtOnce(int count, Work work) {
    std::vector<std::thread> threads;
    // `i` is copied because the loop changes it while threads run. `work` may be held by reference
    // since all threads are joined before this function returns.
    for (int i = 0; i < count; ++i) threads.emplace_back([&, i] { work(i); });
    for (auto& thread : threads) thread.join();
}

// Joins, saves, redemptions and free coins, each sent several times at once.
void PlayEveryRequestAtOnceAndCheckTheBooks(ServerHarness& h) {
    // Sized up front so that each thread fills its own element and the vector never reallocates.
    std::vector<GuestLogin> guests(kPlayers);
    AllAtOnce(kPlayers, [&](int i) { guests[i] = h.NewGuest("device-" + std::to_string(i)); });
    for (const GuestLogin& guest : guests) ASSERT_NE(guest.id, 0);

    // Every join is sent twice at once: once with a key, once without.
    std::vector<int64_t> matches(kPlayers);
    // n / 2 picks the guest and n % 2 the variant: 6 and 7 are both guest 3, the first with the
    // key "join-3", the second without one.
    AllAtOnce(kPlayers * 2, [&](int n) {
        const GuestLogin& guest = guests[n / 2];
        httplib::Headers key;
        if (n % 2 == 0) key.emplace("Idempotency-Key", "join-" + std::to_string(n / 2));
        HttpReply reply =
            h.AsGuest(guest, "POST", "/guests/" + std::to_string(guest.id) + "/matches/join",
                      {{"game_id", 1}, {"template_id", 12}}, key);
        if (reply.status == 200) matches[n / 2] = reply.body["match"]["match_id"];
    });
    AllAtOnce(kPlayers * 2, [&](int n) {
        const GuestLogin& guest = guests[n / 2];
        // Both copies carry the same score, and scores differ between guests: guest 3 sends 1000 +
        // 97 * 3 = 1291.
        h.AsGuest(guest, "POST", "/guests/" + std::to_string(guest.id) + "/matches/save",
                  {{"match_id", matches[n / 2]}, {"score", 1000 + 97 * (n / 2)}});
    });
    // One second past the 20 both tests give the harness, so the matches can finish and their
    // prizes be redeemed.
    h.clock().Advance(21);
    // Three requests compete for one prize: for guest 2, n = 6 and 7 redeem the single match and n
    // = 8 redeems everything.
    AllAtOnce(kPlayers * 3, [&](int n) {
        const GuestLogin& guest = guests[n / 3];
        std::string g = "/guests/" + std::to_string(guest.id);
        if (n % 3 == 2) {
            h.AsGuest(guest, "PUT", g + "/rewards/matches/redeemall");
        } else {
            h.AsGuest(guest, "PUT",
                      g + "/rewards/matches/" + std::to_string(matches[n / 3]) + "/redeemall");
        }
    });
    // Five requests per guest, of which exactly three may pay, hence the 3 * 5000 expected below.
    AllAtOnce(kPlayers * 5, [&](int n) {
        const GuestLogin& guest = guests[n / 5];
        h.AsGuest(guest, "POST", "/guests/" + std::to_string(guest.id) + "/rewards/shop/redeem");
    });

    int64_t credited = 0;  // what the server gave beyond the starting coins
    for (const GuestLogin& guest : guests) {
        SCOPED_TRACE(guest.id);
        EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM match_players WHERE player_id = ?", {guest.id}),
                  1);
        int64_t fees =
            h.QueryInt("SELECT fee_soft_cents FROM match_players WHERE player_id = ?", {guest.id});
        int64_t prize = h.QueryInt(
            "SELECT prize_soft_cents FROM match_players WHERE player_id = ? AND reward_collected = "
            "1",
            {guest.id});
        int64_t free_coins = h.Cents(guest.id, "shop_coin_total_cents");
        EXPECT_EQ(fees, 2000);
        EXPECT_EQ(free_coins, 3 * 5000);
        EXPECT_EQ(
            h.QueryInt(
                "SELECT COUNT(*) FROM match_players WHERE player_id = ? AND reward_collected = 0",
                {guest.id}),
            0);
        // Comes to 10000 - 2000 + prize + 15000, or 23000 plus the prize.
        EXPECT_EQ(h.Cents(guest.id, "soft_cents"), 10000 - fees + prize + free_coins);
        credited += prize + free_coins;
    }
    int64_t total = h.QueryInt("SELECT SUM(soft_cents) FROM players WHERE is_house = 0");
    int64_t held = h.QueryInt("SELECT SUM(fee_soft_cents) FROM match_players");
    int64_t prizes =
        h.QueryInt("SELECT SUM(prize_soft_cents) FROM match_players WHERE is_house = 0");
    // Fees are added back because they left the balances without being credited to anyone. Unlike
    // the loop, these sums cover whole tables, so a stray player or fee row would show here.
    EXPECT_EQ(total + held, kPlayers * 10000 + credited);
    // Taking off the free coins, 24 * 15000 = 360000, leaves the collected prizes, which must
    // equal all prizes awarded to non-house players.
    EXPECT_EQ(credited - kPlayers * 3 * 5000, prizes);
}

TEST(Concurrency, ManyClientsJoiningSavingAndRedeemingNeverLoseOrDuplicateACoin) {
    ServerHarness h(20);
    PlayEveryRequestAtOnceAndCheckTheBooks(h);
}

// Several stateless instances over one database: requests alternate between them, so the
// copies of one request race in different processes' transactions.
TEST(Concurrency, TwoInstancesOverOneDatabaseNeverLoseOrDuplicateACoin) {
    ServerHarness h(20);
    h.AddInstance();
    PlayEveryRequestAtOnceAndCheckTheBooks(h);
}

}  // namespace
}  // namespace Velmora::Server::Testing
