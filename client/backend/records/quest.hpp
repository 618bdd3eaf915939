#pragma once

#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/record_json.hpp"

namespace Velmora {

// A daily or weekly quest of the account.
struct Quest {
    enum class QuestType { Daily = 0, Weekly = 1 };

    int quest_id = 0;
    Text quest_description;
    Text quest_check_side;
    Text quest_type;
    Text quest_playable_date;
    bool is_completed = false;
    bool is_redeemed = false;
    float current_progression = 0;
    float max_progression = 0;
    float hard_currency_amount = 0;
    float soft_currency_amount = 0;

    // Daily for "DAILY", weekly for anything else.
    QuestType questType() const;
};

// Progress on one quest condition during a match, sent with the saved match.
struct QuestDetails {
    int quest_check_game_id = 0;
    Text quest_check_type;
    Text quest_check_data;
    int current_progression = 0;

    static QuestDetails Make(int gameId, std::string checkType, std::string checkData,
                             int progression);
};

// One experience level.
struct Level {
    int level_id = 0;
    int xp_start = 0;
    int xp_finish = 0;
    int xp_total = 0;
    float hard_currency_amount = 0;
    float soft_currency_amount = 0;
    IntArray cosmetic_ids;
};

struct LevelRedeemResponse {
    bool state = false;
    Text message;
    float soft_currency_earned = 0;
    float hard_currency_earned = 0;
    Array<Cosmetic> cosmetics_earned;
};

// Reply to redeeming free shop coins.
struct RewardRedeemResponse {
    float coins_awarded = 0;
    float new_balance = 0;
    bool is_free_redeem = false;
    float daily_redemptions_remaining = 0;
    float hourly_redemptions_remaining = 0;
    Text next_redeem_time;
};

}  // namespace Velmora
