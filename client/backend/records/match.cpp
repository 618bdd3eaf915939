/*
 * Answers small questions about match records (is it over, what kind of reward, which note or game
 * index) and ties the members of those records to their JSON keys. The answers are computed from
 * the backend's texts on each call and store nothing, so they follow the record as it stands. The
 * field lists are the JSON side: a member missing from its list is neither read nor written. A
 * misspelt key raises no error on reading, since unknown keys are skipped and the member keeps its
 * default.
 */
#include "client/backend/records/match.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora {
namespace {

// Comparing an optional with a literal needs no presence check: an absent state differs from
// "ongoing" and so counts as over. The match is exact, so "Ongoing" would count as over too.
bool IsOver(const Text& matchState) {
    return matchState != "ongoing";
}

}  // namespace

bool Match::IsMatchOver() const {
    return IsOver(match_state);
}

bool Ranking::IsMatchOver() const {
    return IsOver(match_state);
}

// An absent username becomes an empty text, so a guest without one shows as "Guest_" and a
// registered player as "". With username "Ana" the results are "Guest_Ana" and "Ana".
std::string Ranking::ShownUsername() const {
    std::string name = username.value_or("");
    return is_guest ? "Guest_" + name : name;
}

// An absent type, or the "soft_currency" that IndividualReward treats as coins, gives Cash here.
// Inside the body, the method's own name does not hide the enum, because a name before :: is
// looked up as a type or namespace only.
RewardType MatchReward::RewardType() const {
    return type == "virtual_currency" ? RewardType::Virtual : RewardType::Cash;
}

bool MatchResult::IsMatchOver() const {
    return IsOver(match_state);
}

// Reads the two amounts only, not the rewards array or reward_collected, so it can stay true after
// redeeming; IsRewardsRedeemed answers that part. Amounts of 0 and 0.5 give true, 0 and 0 give
// false.
bool MatchResult::HasRewardsToCollect() const {
    return soft_currency_amount > 0 || hard_currency_amount > 0;
}

// "verified", an absent verification and any state not named here fall through to the empty key,
// so a new backend state shows no note until it gets a line here.
std::string MatchResult::VerificationNoteKey() const {
    if (verification == "pending") return "Results_BeingChecked";
    if (verification == "under_review") return "Results_UnderReview";
    return "";
}

// The numbers are positions, so reordering the game descriptions means changing them here as well.
// Names must match exactly: "match 3" or an absent name gives 3.
int MatchResult::GetGameDataID() const {
    if (game_name == "Match 3") return 0;
    if (game_name == "Berry Dash") return 1;
    if (game_name == "Orbit Popper") return 2;
    return 3;
}

namespace RecordJson {

template <>
const FieldList<Match>& FieldsOf<Match>() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. gameData is left out because the client sets it itself.
    static const FieldList<Match> fields = {
        Field<&Match::match_id>("match_id"),
        Field<&Match::game_template_id>("game_template_id"),
        Field<&Match::match_date>("match_date"),
        Field<&Match::match_duration>("match_duration"),
        Field<&Match::private_match>("private_match"),
        Field<&Match::nb_max_participants>("nb_max_participants"),
        Field<&Match::nb_participants>("nb_participants"),
        Field<&Match::nb_free_slots>("nb_free_slots"),
        Field<&Match::match_state>("match_state"),
        Field<&Match::match_seed>("match_seed"),
        Field<&Match::game>("game"),
        Field<&Match::tournament>("tournament"),
    };
    return fields;
}

template <>
const FieldList<Ranking>& FieldsOf<Ranking>() {
    static const FieldList<Ranking> fields = {
        Field<&Ranking::id>("id"),
        Field<&Ranking::username>("username"),
        Field<&Ranking::score>("score"),
        Field<&Ranking::is_guest>("is_guest"),
        Field<&Ranking::match_state>("match_state"),
        Field<&Ranking::player_match_state>("player_match_state"),
        Field<&Ranking::equipped_cosmetics>("equipped_cosmetics"),
        Field<&Ranking::soft_rewards>("soft_rewards"),
        Field<&Ranking::hard_rewards>("hard_rewards"),
    };
    return fields;
}

template <>
const FieldList<JoinMatch>& FieldsOf<JoinMatch>() {
    // The key savedScore is in camel case, unlike its neighbours; keys follow the wire spelling,
    // not a common style.
    static const FieldList<JoinMatch> fields = {
        Field<&JoinMatch::state>("state"),           Field<&JoinMatch::message>("message"),
        Field<&JoinMatch::match>("match"),           Field<&JoinMatch::ranking>("ranking"),
        Field<&JoinMatch::savedScore>("savedScore"),
    };
    return fields;
}

template <>
const FieldList<SaveMatch>& FieldsOf<SaveMatch>() {
    static const FieldList<SaveMatch> fields = {
        Field<&SaveMatch::state>("state"),
        Field<&SaveMatch::message>("message"),
        Field<&SaveMatch::match_id>("match_id"),
        Field<&SaveMatch::leveled_up>("leveled_up"),
        Field<&SaveMatch::new_level>("new_level"),
        Field<&SaveMatch::accumulated_xp>("accumulated_xp"),
    };
    return fields;
}

template <>
const FieldList<MatchReward>& FieldsOf<MatchReward>() {
    static const FieldList<MatchReward> fields = {
        Field<&MatchReward::type>("type"),
        Field<&MatchReward::amount>("amount"),
    };
    return fields;
}

template <>
const FieldList<MatchResult>& FieldsOf<MatchResult>() {
    static const FieldList<MatchResult> fields = {
        Field<&MatchResult::match_id>("match_id"),
        Field<&MatchResult::guest_match_id>("guest_match_id"),
        Field<&MatchResult::ranked>("ranked"),
        Field<&MatchResult::id_template>("id_template"),
        Field<&MatchResult::name>("name"),
        Field<&MatchResult::max_places>("max_places"),
        Field<&MatchResult::match_state>("match_state"),
        Field<&MatchResult::match_date>("match_date"),
        Field<&MatchResult::game_name>("game_name"),
        Field<&MatchResult::reward_collected>("reward_collected"),
        Field<&MatchResult::soft_currency_amount>("soft_currency_amount"),
        Field<&MatchResult::hard_currency_amount>("hard_currency_amount"),
        Field<&MatchResult::rewards>("rewards"),
        Field<&MatchResult::verification>("verification"),
    };
    return fields;
}

template <>
const FieldList<MatchRedeemResponse>& FieldsOf<MatchRedeemResponse>() {
    // Carries the same level fields as SaveMatch, since redeeming can also raise the level. When
    // new_level is missing from the reply it stays 0, so leveled_up has to be looked at first.
    static const FieldList<MatchRedeemResponse> fields = {
        Field<&MatchRedeemResponse::state>("state"),
        Field<&MatchRedeemResponse::message>("message"),
        Field<&MatchRedeemResponse::leveled_up>("leveled_up"),
        Field<&MatchRedeemResponse::new_level>("new_level"),
        Field<&MatchRedeemResponse::accumulated_xp>("accumulated_xp"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
