/*
 * Leads from a tapped game, or from the match just played, to that game's tournament list, except
 * that a tap during the first run joins the first match directly.
 */
#include "client/meta/tournaments/tournament_entry.hpp"

#include "client/core/scenes/game_so.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"

namespace Velmora {

using namespace Engine;

Task<> TournamentEntry::OnGameSelected(GameSO* game, TournamentSelectionScreen* screen) {
    if (!game) co_return;
    if (FirstMatchRoad::Applies()) {
        co_await FirstMatchRoad::JoinFirstMatch(*game);
        co_return;
    }
    if (screen) screen->OpenFor(game);
}

void TournamentEntry::OpenTournamentSelection(TournamentSelectionScreen* screen) {
    SessionManager* session = SessionManager::Instance();
    if (!session || !screen) return;
    const auto& joined = session->MatchData();
    if (joined && joined->match && joined->match->gameData) {
        screen->OpenFor(joined->match->gameData.get());
    }
    // Cleared last, because the game pointer handed to OpenFor comes from this data; it is cleared
    // even when there was no game to open.
    session->ResetMatchData();
}

}  // namespace Velmora
