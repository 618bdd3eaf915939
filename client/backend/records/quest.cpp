/*
 * Holds the quest, level and redeem records' side of JSON conversion: each FieldsOf specialization
 * lists which JSON key fills which member, and the generic ReadRecord and WriteRecord walk that
 * list in both directions. A list is built on the first call, kept for the life of the program and
 * handed out by const reference, so later calls share it. Two small helpers sit beside the lists:
 * one classifies a quest from its type text, the other builds the progress entry that goes out
 * with a match.
 */
#include "client/backend/records/quest.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora {

// The comparison is exact and case-sensitive. An absent quest_type compares unequal to the
// literal, so it comes out as Weekly, just like "daily" would.
Quest::QuestType Quest::questType() const {
    return quest_type == "DAILY" ? QuestType::Daily : QuestType::Weekly;
}

QuestDetails QuestDetails::Make(int gameId, std::string checkType, std::string checkData,
                                int progression) {
    QuestDetails details;
    details.quest_check_game_id = gameId;
    // Assigning a string makes the optional present even when the string is empty, so an empty
    // checkType is written as "" and not as null.
    details.quest_check_type = std::move(checkType);
    details.quest_check_data = std::move(checkData);
    details.current_progression = progression;
    return details;
}

namespace RecordJson {

template <>
const FieldList<Quest>& FieldsOf<Quest>() {
    static const FieldList<Quest> fields = {
        Field<&Quest::quest_id>("quest_id"),
        Field<&Quest::quest_description>("quest_description"),
        Field<&Quest::quest_check_side>("quest_check_side"),
        Field<&Quest::quest_type>("quest_type"),
        Field<&Quest::quest_playable_date>("quest_playable_date"),
        Field<&Quest::is_completed>("is_completed"),
        Field<&Quest::is_redeemed>("is_redeemed"),
        Field<&Quest::current_progression>("current_progression"),
        Field<&Quest::max_progression>("max_progression"),
        Field<&Quest::hard_currency_amount>("hard_currency_amount"),
        Field<&Quest::soft_currency_amount>("soft_currency_amount"),
    };
    return fields;
}

// current_progression is an int here but a float in Quest: reading 3.5 fails for this record and
// succeeds for that one, while 3.0 is accepted by both.
template <>
const FieldList<QuestDetails>& FieldsOf<QuestDetails>() {
    static const FieldList<QuestDetails> fields = {
        Field<&QuestDetails::quest_check_game_id>("quest_check_game_id"),
        Field<&QuestDetails::quest_check_type>("quest_check_type"),
        Field<&QuestDetails::quest_check_data>("quest_check_data"),
        Field<&QuestDetails::current_progression>("current_progression"),
    };
    return fields;
}

// A missing cosmetic_ids stays absent, while [] gives a present, empty array. For [4, "x"] the
// read fails with the path cosmetic_ids[1].
template <>
const FieldList<Level>& FieldsOf<Level>() {
    static const FieldList<Level> fields = {
        Field<&Level::level_id>("level_id"),
        Field<&Level::xp_start>("xp_start"),
        Field<&Level::xp_finish>("xp_finish"),
        Field<&Level::xp_total>("xp_total"),
        Field<&Level::hard_currency_amount>("hard_currency_amount"),
        Field<&Level::soft_currency_amount>("soft_currency_amount"),
        Field<&Level::cosmetic_ids>("cosmetic_ids"),
    };
    return fields;
}

// cosmetics_earned holds nested records, so its elements are read through the Cosmetic field list.
template <>
const FieldList<LevelRedeemResponse>& FieldsOf<LevelRedeemResponse>() {
    static const FieldList<LevelRedeemResponse> fields = {
        Field<&LevelRedeemResponse::state>("state"),
        Field<&LevelRedeemResponse::message>("message"),
        Field<&LevelRedeemResponse::soft_currency_earned>("soft_currency_earned"),
        Field<&LevelRedeemResponse::hard_currency_earned>("hard_currency_earned"),
        Field<&LevelRedeemResponse::cosmetics_earned>("cosmetics_earned"),
    };
    return fields;
}

// Both remaining counts are floats, so they are written with a decimal point, 3 as 3.0.
template <>
const FieldList<RewardRedeemResponse>& FieldsOf<RewardRedeemResponse>() {
    static const FieldList<RewardRedeemResponse> fields = {
        Field<&RewardRedeemResponse::coins_awarded>("coins_awarded"),
        Field<&RewardRedeemResponse::new_balance>("new_balance"),
        Field<&RewardRedeemResponse::is_free_redeem>("is_free_redeem"),
        Field<&RewardRedeemResponse::daily_redemptions_remaining>("daily_redemptions_remaining"),
        Field<&RewardRedeemResponse::hourly_redemptions_remaining>("hourly_redemptions_remaining"),
        Field<&RewardRedeemResponse::next_redeem_time>("next_redeem_time"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
