#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;
class TournamentSelectionScreen;

// The game list's side of the entry road: a tapped game opens its tournaments, or during the
// first run joins the free first match at once; back from a match, the last game's list.
class TournamentEntry {
  public:
    TournamentEntry() = delete;

    // stopAppTutorial stops the running app tutorial (no repeat) on the first-run road.
    static Engine::Task<> OnGameSelected(const GameSO* game, TournamentSelectionScreen* screen,
                                         std::function<void()> stopAppTutorial = {});
    static Engine::Task<> JoinFirstMatch(std::shared_ptr<GameSO> game,
                                         std::function<void()> stopAppTutorial = {});
    // Handler of OnOpenLastGame: the tournaments of the match just played, then the match
    // data is cleared.
    static void OpenTournamentSelection(TournamentSelectionScreen* screen);
};

}  // namespace Velmora
