/*
 * Registers its own step function and picks starter-brawl cards; the waiting, scrolling and
 * framing are left to the base class.
 */
#include "client/tutorials/onboarding/starter_brawl_tutorial.hpp"

#include "client/meta/tournaments/tournament_container_ui.hpp"

namespace Velmora {

StarterBrawlTutorial::StarterBrawlTutorial() {
    RegisterStepFunction("DisplayStarterBrawlTournament", [this](const std::vector<std::string>&) {
        DisplayStarterBrawlTournament();
    });
}

bool StarterBrawlTutorial::IsWanted(const TournamentContainerUI& card) const {
    return card.IsStarterBrawl();
}

}  // namespace Velmora
