#pragma once

#include "client/tutorials/onboarding/tournament_card_tutorial.hpp"

namespace Velmora {

// Leads to the coin-exchange tournament card.
class CoinExchangeTutorial : public TournamentCardTutorial {
  public:
    CoinExchangeTutorial();
    void DisplayCoinExchangeTournament() { DisplayTournament(); }

  protected:
    bool IsWanted(const TournamentContainerUI& card) const override;
};

}  // namespace Velmora
