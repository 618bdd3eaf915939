#pragma once

namespace Velmora::RecoveryKeys {

// Preference keys of the recovery record of an interrupted match; start-up reads
// them back to send the save the last run could not finish.
inline constexpr const char* LastMatchOngoing = "LastMatchOngoing";
inline constexpr const char* LastMatchID = "LastMatchID";
inline constexpr const char* LastScoreSaved = "LastScoreSaved";
inline constexpr const char* LastMatchDuration = "LastMatchDuration";
inline constexpr const char* LastQuestDetailsSaved = "LastQuestDetailsSaved";
inline constexpr const char* LastInputRecord = "LastInputRecord";
inline constexpr const char* LastInputRecordMatch = "LastInputRecordMatch";

}  // namespace Velmora::RecoveryKeys
