#pragma once

#include <optional>
#include <string>

#include "client/backend/records/account.hpp"
#include "client/backend/records/game.hpp"

namespace Velmora {

// Which tournament auto-play enters, and what it pays for it.
class TournamentChoice {
  public:
    TournamentChoice() = delete;

    // What an entry costs: coins, premium money, or an advert watched instead.
    struct Fee {
        float soft = 0;
        float hard = 0;
        bool advert = false;
    };

    // By name when one is asked for; otherwise the first coin tournament with a fee above 0
    // that the balance covers, else the first coin tournament with a fee (its entry fee popup
    // offers an advert). Onboarding tutorial templates are never chosen by default. Absent,
    // with the reason, when nothing fits.
    static Ref<Tournament> Pick(const RefList<Tournament>& templates, const Account& account,
                                const std::optional<std::string>& name, std::string& error);
    static bool IsTutorial(const Tournament& tournament);
    // What joining takes: nothing for an advert, else the entry by its price type.
    static Fee FeeOf(const Tournament& tournament, bool paidByAdvert);
};

}  // namespace Velmora
