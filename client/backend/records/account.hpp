#pragma once

#include <vector>

#include "client/backend/records/record_json.hpp"

namespace Velmora {

// A player account, registered or guest.
class Account {
  public:
    int id = 0;
    Text email;
    Text firstname;
    Text lastname;
    Text birthday;
    Text phone;
    Text login;
    Text creation_date;
    Text lastconnection_date;
    float hard_currency_amount = 0;
    float hard_currency_amount_bonus = 0;
    float soft_currency_amount = 0;
    int remaining_ads = 0;
    Text last_ad_serve_date;
    int daystreak_amount = 0;
    Text last_daily_reward_date;
    int total_wins = 0;
    float hard_currency_amount_won = 0;
    float soft_currency_amount_won = 0;
    bool is_stripe_connected = false;
    Text stripe_last_payout_date;
    float stripe_payout_amount_total = 0;
    int level = 0;
    int accumulated_xp = 0;
    Text level_reward_collected_ids;
    float total_shop_coin_serve = 0;
    float daily_coin_redemptions = 0;
    float hourly_coin_redemptions = 0;
    Text last_daily_reset_date;
    Text last_hourly_reset_time;
    Text last_free_coin_redeem_time;
    int is_online = 0;
    // The guest's credential, present only in the reply that creates a guest.
    Text guest_token;

    // Set by the client, never read from or written to JSON.
    bool IsGuestAccount = false;

    // The ids in level_reward_collected_ids ("1,2,5"); none when absent.
    // Pieces that are not decimal integers are skipped.
    std::vector<int> CollectedLevelRewardIds() const;
};

}  // namespace Velmora
