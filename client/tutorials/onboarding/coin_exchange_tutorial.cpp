/*
 * Registers the step function that starts the shared card display, and narrows the search to cards
 * that report themselves as coin exchange.
 */
#include "client/tutorials/onboarding/coin_exchange_tutorial.hpp"

#include "client/meta/tournaments/tournament_container_ui.hpp"

namespace Velmora {

CoinExchangeTutorial::CoinExchangeTutorial() {
    RegisterStepFunction("DisplayCoinExchangeTournament", [this](const std::vector<std::string>&) {
        DisplayCoinExchangeTournament();
    });
}

bool CoinExchangeTutorial::IsWanted(const TournamentContainerUI& card) const {
    return card.IsCoinExchange();
}

}  // namespace Velmora
