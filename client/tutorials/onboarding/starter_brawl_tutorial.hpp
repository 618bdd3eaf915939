#pragma once

#include "client/tutorials/onboarding/tournament_card_tutorial.hpp"

namespace Velmora {

// Leads to the starter-brawl tournament card.
class StarterBrawlTutorial : public TournamentCardTutorial {
  public:
    StarterBrawlTutorial();
    void DisplayStarterBrawlTournament() { DisplayTournament(); }

  protected:
    bool IsWanted(const TournamentContainerUI& card) const override;
};

}  // namespace Velmora
