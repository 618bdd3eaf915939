#pragma once

#include "client/backend/records/record_json.hpp"

namespace Velmora {

enum class RewardType { Virtual = 0, Cash = 1 };

struct IndividualReward {
    int reward_id = 0;
    float amount = 0;
    Text type;
    int rank = 0;

    // Coins for "soft_currency" and "virtual", premium money otherwise.
    ::Velmora::RewardType RewardType() const;
};

// The prizes for one rank.
struct Reward {
    int account_rank = 0;
    Array<IndividualReward> virtual_rewards;
    Array<IndividualReward> premium_rewards;
};

// A tournament template.
struct Tournament {
    int id_template = 0;
    Text name;
    float entry_price = 0;
    float entry_price_02 = 0;
    Text entry_price_type;
    bool is_entry_cash = false;
    Text reward_type;
    int max_places = 0;
    int duration_seconds = 0;
    int has_end_date = 0;
    Text end_date;
    Text type;
    Array<Reward> rewards;

    // The first reward of that rank, or absent.
    Ref<Reward> GetRankSpecificReward(int rank) const;
};

// One mini-game as the backend knows it, with its tournament templates.
struct Game {
    int game_id = 0;
    Text name;
    int duration = 0;
    bool is_available = false;
    float orange_score_threshold = 0;
    float red_score_threshold = 0;
    float orange_time_threshold = 0;
    float red_time_threshold = 0;
    Array<Tournament> templates;
};

}  // namespace Velmora
