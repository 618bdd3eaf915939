/*
 * Turns the account's comma-separated reward ids into numbers and lists which account members
 * appear in JSON under which keys. The two meet in level_reward_collected_ids, which the table
 * treats as plain text and which is split only when the ids are asked for.
 */
#include "client/backend/records/account.hpp"

#include <charconv>

#include "client/backend/records/record_fields.hpp"

namespace Velmora {

// Walks the text piece by piece, keeping order and duplicates: "1, 2,x,5" gives 1, 2 and 5.
std::vector<int> Account::CollectedLevelRewardIds() const {
    std::vector<int> ids;
    if (!level_reward_collected_ids) return ids;
    // A view on the member's own text, shortened from the front as pieces are consumed; nothing is
    // copied and the record stays unchanged.
    std::string_view rest = *level_reward_collected_ids;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        // Without a further comma the count is npos, and substr then takes everything that is
        // left.
        auto piece = rest.substr(0, comma);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        int id = 0;
        // from_chars accepts no leading spaces, which is why the piece is trimmed first; it
        // reports failure through the error code and does not throw.
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The parse must also end at the end of the piece: "12a" reads 12 but stops at the "a", so
        // it is skipped. A number too large for int sets the error and is skipped as well.
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) {
            ids.push_back(id);
        }
        // This must come before the next step: npos + 1 wraps to 0, so nothing would be removed
        // and the loop would never end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

namespace RecordJson {

template <>
const FieldList<Account>& FieldsOf<Account>() {
    // Built once on first use and returned by reference afterwards. A member takes part only
    // through its entry here, which is how IsGuestAccount stays out of the JSON; a renamed key
    // must still match the backend's spelling.
    static const FieldList<Account> fields = {
        Field<&Account::id>("id"),
        Field<&Account::email>("email"),
        Field<&Account::firstname>("firstname"),
        Field<&Account::lastname>("lastname"),
        Field<&Account::birthday>("birthday"),
        Field<&Account::phone>("phone"),
        Field<&Account::login>("login"),
        Field<&Account::creation_date>("creation_date"),
        Field<&Account::lastconnection_date>("lastconnection_date"),
        Field<&Account::hard_currency_amount>("hard_currency_amount"),
        Field<&Account::hard_currency_amount_bonus>("hard_currency_amount_bonus"),
        Field<&Account::soft_currency_amount>("soft_currency_amount"),
        Field<&Account::remaining_ads>("remaining_ads"),
        Field<&Account::last_ad_serve_date>("last_ad_serve_date"),
        Field<&Account::daystreak_amount>("daystreak_amount"),
        Field<&Account::last_daily_reward_date>("last_daily_reward_date"),
        Field<&Account::total_wins>("total_wins"),
        Field<&Account::hard_currency_amount_won>("hard_currency_amount_won"),
        Field<&Account::soft_currency_amount_won>("soft_currency_amount_won"),
        Field<&Account::is_stripe_connected>("is_stripe_connected"),
        Field<&Account::stripe_last_payout_date>("stripe_last_payout_date"),
        Field<&Account::stripe_payout_amount_total>("stripe_payout_amount_total"),
        Field<&Account::level>("level"),
        Field<&Account::accumulated_xp>("accumulated_xp"),
        Field<&Account::level_reward_collected_ids>("level_reward_collected_ids"),
        Field<&Account::total_shop_coin_serve>("total_shop_coin_serve"),
        Field<&Account::daily_coin_redemptions>("daily_coin_redemptions"),
        Field<&Account::hourly_coin_redemptions>("hourly_coin_redemptions"),
        Field<&Account::last_daily_reset_date>("last_daily_reset_date"),
        Field<&Account::last_hourly_reset_time>("last_hourly_reset_time"),
        Field<&Account::last_free_coin_redeem_time>("last_free_coin_redeem_time"),
        Field<&Account::is_online>("is_online"),
        Field<&Account::guest_token>("guest_token"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
