/*
 * Pairs each member of StartupData with the JSON key it goes by, in one table that is reached
 * through FieldsOf.
 */
#include "client/backend/records/startup_data.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora::RecordJson {

// The key is spelled out apart from the member pointer, so renaming a member leaves the key as it
// was. A member added to StartupData without an entry here stays out of the table.
template <>
const FieldList<StartupData>& FieldsOf<StartupData>() {
    // Built on the first call and then shared; being static, it outlives the call that returns a
    // reference to it.
    static const FieldList<StartupData> fields = {
        Field<&StartupData::message>("message"),
        Field<&StartupData::info>("info"),
        Field<&StartupData::is_guest>("is_guest"),
        Field<&StartupData::match_summary>("match_summary"),
        Field<&StartupData::owned_cosmetics>("owned_cosmetics"),
        Field<&StartupData::equipped_cosmetics>("equipped_cosmetics"),
        Field<&StartupData::reward_ad_eligibility>("reward_ad_eligibility"),
        Field<&StartupData::reward_daily_eligibility>("reward_daily_eligibility"),
        Field<&StartupData::velmora_values>("velmora_values"),
        Field<&StartupData::games_and_templates>("games_and_templates"),
        Field<&StartupData::products>("products"),
        Field<&StartupData::cosmetics>("cosmetics"),
        Field<&StartupData::levels>("levels"),
        Field<&StartupData::quests>("quests"),
    };
    return fields;
}

}  // namespace Velmora::RecordJson
