/*
 * Classifies single rewards, finds a tournament's prizes for a rank, and maps the game records to
 * JSON. The records nest: a game holds tournament templates, a template holds rewards by rank, and
 * these hold the individual prizes, with one field table for each level.
 */
#include "client/backend/records/game.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora {

// The method shares its name with the enum; the enum is still found in the body because a name
// before "::" is looked up only among types and namespaces. An absent or unknown type counts as
// Cash.
RewardType IndividualReward::RewardType() const {
    return type == "soft_currency" || type == "virtual" ? RewardType::Virtual : RewardType::Cash;
}

Ref<Reward> Tournament::GetRankSpecificReward(int rank) const {
    if (!rewards) return nullptr;
    // Scans in list order and skips null entries; with ranks 1, 2, 2 a request for rank 2 returns
    // the second entry.
    for (const auto& reward : *rewards) {
        if (reward && reward->account_rank == rank) return reward;
    }
    // A rank without prizes gives the same null as an absent list, so callers need one check for
    // both.
    return nullptr;
}

namespace RecordJson {

// The tables are explicit specialisations, selected by the record type.
template <>
const FieldList<IndividualReward>& FieldsOf<IndividualReward>() {
    static const FieldList<IndividualReward> fields = {
        Field<&IndividualReward::reward_id>("reward_id"),
        Field<&IndividualReward::amount>("amount"),
        Field<&IndividualReward::type>("type"),
        Field<&IndividualReward::rank>("rank"),
    };
    return fields;
}

template <>
const FieldList<Reward>& FieldsOf<Reward>() {
    // Both lists hold IndividualReward elements, whose keys are given by the table above.
    static const FieldList<Reward> fields = {
        Field<&Reward::account_rank>("account_rank"),
        Field<&Reward::virtual_rewards>("virtual_rewards"),
        Field<&Reward::premium_rewards>("premium_rewards"),
    };
    return fields;
}

template <>
const FieldList<Tournament>& FieldsOf<Tournament>() {
    // The entries under "rewards" are Reward records, described just above; GetRankSpecificReward
    // later searches them by account_rank.
    static const FieldList<Tournament> fields = {
        Field<&Tournament::id_template>("id_template"),
        Field<&Tournament::name>("name"),
        Field<&Tournament::entry_price>("entry_price"),
        Field<&Tournament::entry_price_02>("entry_price_02"),
        Field<&Tournament::entry_price_type>("entry_price_type"),
        Field<&Tournament::is_entry_cash>("is_entry_cash"),
        Field<&Tournament::reward_type>("reward_type"),
        Field<&Tournament::max_places>("max_places"),
        Field<&Tournament::duration_seconds>("duration_seconds"),
        Field<&Tournament::has_end_date>("has_end_date"),
        Field<&Tournament::end_date>("end_date"),
        Field<&Tournament::type>("type"),
        Field<&Tournament::rewards>("rewards"),
    };
    return fields;
}

template <>
const FieldList<Game>& FieldsOf<Game>() {
    // The outermost table of the nesting: "templates" holds the Tournament records.
    static const FieldList<Game> fields = {
        Field<&Game::game_id>("game_id"),
        Field<&Game::name>("name"),
        Field<&Game::duration>("duration"),
        Field<&Game::is_available>("is_available"),
        Field<&Game::orange_score_threshold>("orange_score_threshold"),
        Field<&Game::red_score_threshold>("red_score_threshold"),
        Field<&Game::orange_time_threshold>("orange_time_threshold"),
        Field<&Game::red_time_threshold>("red_time_threshold"),
        Field<&Game::templates>("templates"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
