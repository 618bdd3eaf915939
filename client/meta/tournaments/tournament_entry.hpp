#pragma once

#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;
class TournamentSelectionScreen;

// The game list's side of the entry road: a tapped game opens its tournaments, or during the
// first run takes the first-match road (FirstMatchRoad); back from a match, the last game's
// list.
class TournamentEntry {
  public:
    TournamentEntry() = delete;

    static Engine::Task<> OnGameSelected(GameSO* game, TournamentSelectionScreen* screen);
    // Handler of OnOpenLastGame: the tournaments of the match just played, then the match
    // data is cleared.
    static void OpenTournamentSelection(TournamentSelectionScreen* screen);
};

}  // namespace Velmora
