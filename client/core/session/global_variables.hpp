#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/record_json.hpp"

namespace Velmora {

// The client's fixed constants: preference key names, state words, allowed regions,
// default cosmetics and the price formatter.
class GlobalVariables {
  public:
    GlobalVariables() = delete;

    static constexpr const char* CurrentRegion = "USD";
    static constexpr const char* OnGoingState = "ongoing";
    static constexpr const char* FinishedState = "finished";
    static constexpr const char* ForfeitState = "forfeit";
    static constexpr const char* LastMatchOngoingKey = "LastMatchOngoing";
    static constexpr const char* LastMatchIDKey = "LastMatchID";
    static constexpr const char* LastMatchDurationKey = "LastMatchDuration";
    static constexpr const char* LastScoreSavedKey = "LastScoreSaved";
    static constexpr const char* LastQuestDetailsSavedKey = "LastQuestDetailsSaved";
    static constexpr const char* GuestIDKey = "GuestID";
    static constexpr const char* FirstPopupKey = "hideFirstCashGamePopup";
    static constexpr const char* HideTournamentPopupKey = "hideTournamentPopup";
    static constexpr const char* FrontSuffix = "_Front";
    static constexpr const char* BackSuffix = "_Back";
    static constexpr int StarterBrawlGame = 46;
    static constexpr float StarterBrawlGameMult = 0.05f;
    static constexpr int StarterBrawlFixedValue = -114;

    // Preference keys used by start-up and the menu.
    static constexpr const char* HapticActivatedKey = "isHapticActivated";
    static constexpr const char* LocaleSelectedKey = "LocaleSelected";
    static constexpr const char* AppTutorialCompletedKey = "appTutorialCompleted";
    static constexpr const char* RewardTutorialCompletedKey = "rewardTutorialCompleted";

    static const std::vector<std::string>& ValidCountryCodes();
    // Allowed regions within a country; a country absent here is allowed whole.
    static const std::map<std::string, std::vector<std::string>, std::less<>>& ValidStatesCodes();
    // Avatar, border and background shown for a player without equipped cosmetics.
    static const RefList<Cosmetic>& DefaultCosmetics();
    // Shown for a ranking line still waiting for its player.
    static const RefList<Cosmetic>& WaitingCosmetics();

    // "$" before the price for "USD"; the price followed by "€" for any other region.
    static std::string GetRegionalPrice(std::string_view price);
    // The number in its shortest text form (2.5, 10), then as above.
    static std::string GetRegionalPrice(float price);
    // A number in its shortest text form, without a decimal part when it has none
    // (2.5, 10, 1200).
    static std::string NumberText(float value);
    // The formatter for a given region (CurrentRegion never changes).
    static std::string RegionalPrice(std::string_view region, std::string_view price);
};

}  // namespace Velmora
