#pragma once

#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/game.hpp"
#include "client/backend/records/record_json.hpp"

namespace Velmora {

class GameSO;  // the game description, defined with the scene flow

// One match of a tournament.
struct Match {
    int match_id = 0;
    int game_template_id = 0;
    Text match_date;
    float match_duration = 0;
    bool private_match = false;
    int nb_max_participants = 0;
    int nb_participants = 0;
    int nb_free_slots = 0;
    Text match_state;
    int match_seed = 0;
    Ref<Game> game;
    Ref<Tournament> tournament;

    // Set by the client, never part of the JSON.
    std::shared_ptr<const GameSO> gameData;

    // Any state but "ongoing" (an absent one too) means the match is over.
    bool IsMatchOver() const;
};

// One player's line in a match's ranking.
struct Ranking {
    int id = 0;
    Text username;
    int score = 0;
    bool is_guest = false;
    Text match_state;
    Text player_match_state;
    Array<Cosmetic> equipped_cosmetics;
    float soft_rewards = 0;
    float hard_rewards = 0;

    bool IsMatchOver() const;
    // "Guest_" + username for a guest, the bare username otherwise.
    std::string ShownUsername() const;
};

// Reply to joining a match.
struct JoinMatch {
    bool state = false;
    Text message;
    Ref<Match> match;
    Array<Ranking> ranking;
    int savedScore = 0;
};

// Reply to saving a finished match.
struct SaveMatch {
    bool state = false;
    Text message;
    int match_id = 0;
    bool leveled_up = false;
    int new_level = 0;
    int accumulated_xp = 0;
};

struct MatchReward {
    Text type;
    float amount = 0;

    // Coins only for "virtual_currency".
    ::Velmora::RewardType RewardType() const;
};

// One entry of the account's match history.
struct MatchResult {
    int match_id = 0;
    int guest_match_id = 0;
    int ranked = 0;
    int id_template = 0;
    Text name;
    int max_places = 0;
    Text match_state;
    Text match_date;
    Text game_name;
    bool reward_collected = false;
    float soft_currency_amount = 0;
    float hard_currency_amount = 0;
    Array<MatchReward> rewards;
    // The backend's check of the score: "pending", "verified", "under_review", or none.
    Text verification;

    int MatchID() const { return match_id; }
    // The localisation key of the note a row shows for its check ("" for none).
    std::string VerificationNoteKey() const;
    bool IsMatchOver() const;
    bool HasRewardsToCollect() const;
    bool IsRewardsRedeemed() const { return reward_collected; }
    // Position of the game in the list of game descriptions: "Match 3" 0,
    // "Berry Dash" 1, "Orbit Popper" 2, "Solitaire" and anything else 3.
    int GetGameDataID() const;
};

// Reply to redeeming match rewards.
struct MatchRedeemResponse {
    bool state = false;
    Text message;
    bool leveled_up = false;
    int new_level = 0;
    int accumulated_xp = 0;
};

}  // namespace Velmora
