/*
 * Pays out the free coin reward and keeps its counters in the player's row. Redeem first brings
 * the daily and hourly windows up to date and stores them, then either refuses with 429 or adds
 * the coins, writes the ledger entry and reports the new state. Limits and amount come from the
 * global values, with fallbacks of 10 per day, 3 per hour and 50 coins.
 */
#include "server/domain/free_coins.hpp"

#include "server/domain/global_values.hpp"
#include "server/domain/ledger.hpp"
#include "server/domain/money.hpp"
#include "server/support/utc_time.hpp"

namespace Velmora::Server {

Reply FreeCoins::Redeem(Transaction& tx, const Caller& caller) const {
    int64_t now = context_.Now();
    auto p = tx.QueryOne("SELECT * FROM players WHERE id = ?", {caller.player_id});
    int64_t per_day = static_cast<int64_t>(GlobalValues::Get(tx, "SHOP_BONUS_COINS_PER_DAY", 10));
    int64_t per_hour = static_cast<int64_t>(GlobalValues::Get(tx, "SHOP_BONUS_COINS_PER_HOUR", 3));
    int64_t amount = Money::ToCents(GlobalValues::Get(tx, "SHOP_BONUS_COINS_AMOUNT", 50));

    int64_t daily = p->Int("daily_coin_redemptions");
    int64_t hourly = p->Int("hourly_coin_redemptions");
    // -1 stands for a window that was never opened, which the checks below treat as expired.
    int64_t daily_reset = p->IsNull("last_daily_reset_at") ? -1 : p->Int("last_daily_reset_at");
    int64_t hourly_reset = p->IsNull("last_hourly_reset_at") ? -1 : p->Int("last_hourly_reset_at");
    // A new UTC day opens both windows: the client shows a free button then, and an hourly
    // window carried over from yesterday would refuse it.
    if (daily_reset < 0 || UtcTime::DayStart(daily_reset) != UtcTime::DayStart(now)) {
        daily = 0;
        daily_reset = now;
        hourly = 0;
        hourly_reset = now;
    }
    // Matters within the same UTC day, since the block above otherwise has just set hourly_reset
    // to now. A gap of exactly kHour already opens a new window.
    if (hourly_reset < 0 || now - hourly_reset >= UtcTime::kHour) {
        hourly = 0;
        hourly_reset = now;
    }
    // The new window starts are kept even on a refusal, as the next redemption would set them.
    tx.Execute(
        "UPDATE players SET daily_coin_redemptions = ?, hourly_coin_redemptions = ?,"
        " last_daily_reset_at = ?, last_hourly_reset_at = ? WHERE id = ?",
        {daily, hourly, daily_reset, hourly_reset, caller.player_id});
    if (daily >= per_day || hourly >= per_hour) {
        return Reply::Fail(429,
                           Json{{"state", false}, {"message", "No free coins available yet."}});
    }
    // Taken before the counters go up: only the first redemption of an hourly window is reported
    // as free.
    bool free_redeem = hourly == 0;
    ++daily;
    ++hourly;
    tx.Execute(
        "UPDATE players SET soft_cents = soft_cents + ?, daily_coin_redemptions = ?,"
        " hourly_coin_redemptions = ?, shop_coin_total_cents = shop_coin_total_cents + ?,"
        " last_free_coin_at = ? WHERE id = ?",
        {amount, daily, hourly, amount, now, caller.player_id});
    Ledger::Record(tx, caller.player_id, "free_coins", "", {amount}, now);
    // Read back because the UPDATE added to the stored value, while p still holds the row from
    // before it.
    int64_t balance =
        tx.QueryInt("SELECT soft_cents FROM players WHERE id = ?", {caller.player_id});
    // Once the daily cap is reached, the time given is the next UTC midnight; otherwise it is the
    // end of the hourly window, so one opened at 14:20 gives 15:20.
    int64_t next =
        daily >= per_day ? UtcTime::DayStart(now) + UtcTime::kDay : hourly_reset + UtcTime::kHour;
    return Reply::Ok(Json{{"state", true},
                          {"coins_awarded", Money::FromCents(amount)},
                          {"new_balance", Money::FromCents(balance)},
                          {"is_free_redeem", free_redeem},
                          {"daily_redemptions_remaining", per_day - daily},
                          {"hourly_redemptions_remaining", per_hour - hourly},
                          {"next_redeem_time", UtcTime::Format(next)}});
}

}  // namespace Velmora::Server
