#pragma once

namespace Velmora {

class AppTutorial;
class NotificationChecker;
class ResultsScreen;
class TournamentSelectionScreen;
namespace Engine {
class Button;
}

// Builds the menu's app tutorial with its overlay and sample tournament entries, hands it to
// the tournament list and the first-run road, and switches it on for a player who has not
// completed it (it then starts on the start-up check, or at once when that already ran).
AppTutorial& BuildAppTutorial(TournamentSelectionScreen& tournaments);

// Builds the reward, coin-exchange and starter-brawl tutorials (inactive) and hands them to
// the screens that start them: the refresh starts the reward tutorial, the tournament list the
// two others. `resultsButton` opens the results list.
void BuildMenuTutorials(AppTutorial& app, TournamentSelectionScreen& tournaments,
                        ResultsScreen& results, Engine::Button* resultsButton,
                        NotificationChecker& notifications);

}  // namespace Velmora
