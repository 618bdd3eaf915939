/*
 * Turns rows of the players table into the JSON and names that clients see. Build and PublicName
 * work on a row already read, while LevelAndXp runs its own small query. Amounts are held in cents
 * and converted through Money on the way out, and times go through Date.
 */
#include "server/domain/account_record.hpp"

#include "server/domain/money.hpp"
#include "server/support/utc_time.hpp"

namespace Velmora::Server {
namespace {

// A null column becomes a JSON null, so a time that was never set isn't formatted as a date.
Json Date(const Row& row, const char* column) {
    if (row.IsNull(column)) return nullptr;
    return UtcTime::Format(row.Int(column));
}

}  // namespace

// Doesn't filter on is_deleted, so deleted players are returned too; PublicName handles them.
std::optional<Row> AccountRecord::Load(Transaction& tx, int64_t player_id) {
    return tx.QueryOne("SELECT * FROM players WHERE id = ?", {player_id});
}

// Needs a row with all the columns read here, such as the one from Load. Guests get a null e-mail
// and login whatever the row holds. Several fields, among them remaining_ads, daystreak_amount and
// is_online, are constants and reflect nothing stored.
Json AccountRecord::Build(const Row& p) {
    bool guest = p.Int("is_guest") != 0;
    return Json{
        {"id", p.Int("id")},
        {"email", guest || p.IsNull("email") ? Json(nullptr) : Json(p.Text("email"))},
        {"login", guest || p.IsNull("login") ? Json(nullptr) : Json(p.Text("login"))},
        {"creation_date", Date(p, "created_at")},
        {"lastconnection_date", Date(p, "last_connection_at")},
        {"hard_currency_amount", Money::FromCents(p.Int("hard_cents"))},
        {"hard_currency_amount_bonus", Money::FromCents(p.Int("bonus_cents"))},
        {"soft_currency_amount", Money::FromCents(p.Int("soft_cents"))},
        {"remaining_ads", 0},
        {"last_ad_serve_date", nullptr},
        {"daystreak_amount", 0},
        {"last_daily_reward_date", nullptr},
        {"total_wins", p.Int("total_wins")},
        {"hard_currency_amount_won", Money::FromCents(p.Int("hard_won_cents"))},
        {"soft_currency_amount_won", Money::FromCents(p.Int("soft_won_cents"))},
        {"is_stripe_connected", p.Int("is_stripe_connected") != 0},
        {"stripe_last_payout_date", Date(p, "last_payout_at")},
        {"stripe_payout_amount_total", Money::FromCents(p.Int("payout_total_cents"))},
        {"level", p.Int("level")},
        {"accumulated_xp", p.Int("xp")},
        {"level_reward_collected_ids", p.Text("level_rewards")},
        {"total_shop_coin_serve", Money::FromCents(p.Int("shop_coin_total_cents"))},
        {"daily_coin_redemptions", p.Int("daily_coin_redemptions")},
        {"hourly_coin_redemptions", p.Int("hourly_coin_redemptions")},
        {"last_daily_reset_date", Date(p, "last_daily_reset_at")},
        {"last_hourly_reset_time", Date(p, "last_hourly_reset_at")},
        {"last_free_coin_redeem_time", Date(p, "last_free_coin_at")},
        {"is_online", 1},
    };
}

// Deletion is tested first, so a deleted guest shows as deleted and not by id.
std::string AccountRecord::PublicName(const Row& p) {
    if (p.Int("is_deleted") != 0) return "Deleted player";
    if (p.Int("is_guest") != 0) return std::to_string(p.Int("id"));
    return p.Text("login");
}

// A stored level below 1 is raised to 1, so level 0 with 30 xp gives new_level 1 and
// accumulated_xp 30.
Json AccountRecord::LevelAndXp(Transaction& tx, int64_t player_id) {
    auto row = tx.QueryOne("SELECT level, xp FROM players WHERE id = ?", {player_id});
    if (!row) return Json{{"new_level", 1}, {"accumulated_xp", 0}};
    return Json{{"new_level", std::max<int64_t>(1, row->Int("level"))},
                {"accumulated_xp", row->Int("xp")}};
}

}  // namespace Velmora::Server
