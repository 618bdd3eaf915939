/*
 * Works out from an account's reset times and redemption counters whether the coin reward is free,
 * behind an advert or locked, and how long a countdown has left. Of settles the day before the
 * hour and returns at the first rule that decides. The timer it hands back is the stored reset
 * text itself, which Left parses again and turns into an end time.
 */
#include "client/meta/rewards/free_reward_availability.hpp"

#include "client/backend/records/account.hpp"
#include "client/backend/records/date_text.hpp"
#include "client/backend/records/shop.hpp"

namespace Velmora {

namespace {

using namespace std::chrono;

// Days are cut at midnight UTC, so 23:59:59 and the second after it are different days.
bool SameUtcDay(sys_seconds a, sys_seconds b) {
    return floor<days>(a) == floor<days>(b);
}

}  // namespace

FreeRewardAvailability FreeRewardAvailability::Of(const Account& account,
                                                  const GlobalValues* values, sys_seconds now) {
    FreeRewardAvailability result;
    const std::string dailyText = account.last_daily_reset_date.value_or("");
    const auto dailyReset = ParseUtcDate(dailyText);
    // A missing, unreadable or older daily date returns the defaults: unlocked, no advert, no
    // timer. The counters are not looked at then, since they belong to another day.
    if (!dailyReset || !SameUtcDay(*dailyReset, now)) return result;

    // Tested before the hour, because a finished hourly window would otherwise unlock a day that
    // is used up.
    if (values && account.daily_coin_redemptions >= values->SHOP_BONUS_COINS_PER_DAY) {
        result.which = Case::DailyCap;
        result.unlocked = false;
        result.timer = dailyText;
        return result;
    }
    const std::string hourlyText = account.last_hourly_reset_time.value_or("");
    const auto hourlyReset = ParseUtcDate(hourlyText);
    // Exactly one hour counts as over: a window begun at 10:00:00 is free at 11:00:00, the moment
    // Left reaches zero.
    if (!hourlyReset || now - *hourlyReset >= hours{1}) {
        result.which = Case::HourPassed;
        return result;
    }
    // Set for both remaining cases, so the countdown to the next free reward also runs while the
    // advert is on offer.
    result.timer = hourlyText;
    result.isHourly = true;
    if (values && account.hourly_coin_redemptions >= values->SHOP_BONUS_COINS_PER_HOUR) {
        result.which = Case::HourlyCap;
        result.unlocked = false;
        return result;
    }
    result.which = Case::AdNeeded;
    result.watchAd = true;
    return result;
}

seconds FreeRewardAvailability::Left(const std::string& timer, bool isHourly, bool exact,
                                     sys_seconds now) {
    const auto start = ParseUtcDate(timer);
    if (!start) return seconds{0};
    sys_seconds target;
    if (exact) {
        target = *start;
    } else if (isHourly) {
        target = *start + hours{1};
    } else {
        // Here the start only has to be readable; its value is not used. At 22:30 the result is
        // 5400 seconds.
        target = floor<days>(now) + days{1};
    }
    // Turns negative once the target has passed, so callers test for zero or less.
    return target - now;
}

}  // namespace Velmora
