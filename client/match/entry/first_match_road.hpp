#pragma once

#include <functional>

#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;

// The first-run road of the game selection: while the app tutorial runs, tapping a
// game joins the player's first match of it without a tournament choice. The road stops
// the app tutorial as completed first; a game whose own tutorial is not built counts it
// as completed, so the first match is a real, scored one.
class FirstMatchRoad {
  public:
    // Whether a game's tutorial exists (the tutorial engine installs the answer);
    // by default none does.
    using TutorialAvailable = std::function<bool(const GameSO& game)>;
    static void SetTutorialAvailable(TutorialAvailable available);

    // The running app tutorial, as the menu installs it. Without one (tools and tests), the
    // road is keyed on the tutorial state and stopping writes the app key itself.
    struct AppTutorial {
        std::function<bool()> isRunning;
        std::function<void()> stopAsCompleted;
    };
    static void SetAppTutorial(AppTutorial tutorial);

    // Whether a match of this game would be its tutorial: the tutorial exists and its
    // completed key does not hold 1.
    static bool IsGameTutorialPending(const GameSO& game);
    // True when the tap must take this road (the app tutorial is running; any other
    // onboarding tutorial also sets the tutorial state, and must not lead here).
    static bool Applies();
    // Joins the first match and loads the game; a refused or missing reply shows nothing.
    static Engine::Task<> JoinFirstMatch(GameSO& game);
};

}  // namespace Velmora
