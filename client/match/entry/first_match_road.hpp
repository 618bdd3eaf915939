#pragma once

#include <functional>

#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;

// The first-run road of the game selection: while the app tutorial runs, tapping a
// game joins the player's first match of it without a tournament choice. Until the
// tutorial engine lands, stopping the app tutorial stores it as completed and clears
// the tutorial state; a game whose own tutorial is not built counts it as completed,
// so the first match is a real, scored one.
class FirstMatchRoad {
  public:
    // Whether a game's tutorial exists (the tutorial engine installs the answer);
    // by default none does.
    using TutorialAvailable = std::function<bool(const GameSO& game)>;
    static void SetTutorialAvailable(TutorialAvailable available);

    // Whether a match of this game would be its tutorial: the tutorial exists and its
    // completed key does not hold 1.
    static bool IsGameTutorialPending(const GameSO& game);
    // True when the tap must take this road (the app tutorial is running).
    static bool Applies();
    // Joins the first match and loads the game; a refused or missing reply shows nothing.
    static Engine::Task<> JoinFirstMatch(GameSO& game);
};

}  // namespace Velmora
