#pragma once

namespace Velmora {

class AppTutorial;
class TournamentSelectionScreen;

// Builds the menu's app tutorial with its overlay and sample tournament entries, hands it to
// the tournament list and the first-run road, and switches it on for a player who has not
// completed it (it then starts on the start-up check, or at once when that already ran).
AppTutorial& BuildAppTutorial(TournamentSelectionScreen& tournaments);

}  // namespace Velmora
