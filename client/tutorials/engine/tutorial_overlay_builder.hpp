#pragma once

#include "client/tutorials/engine/game_tutorial.hpp"

namespace Velmora {

// The tutorial overlay: a screen-space canvas above the screens and the in-match display and
// below the information popup and the loading screen. It holds the dark background (a tap
// receiver), the dialogue bubble with its typed text and "tap" hint, the rule container and the
// moveable highlight. The highlight and the bubble are placed in canvas units from the
// bottom-left corner.
class TutorialOverlayBuilder {
  public:
    static constexpr int kOverlayOrder = 600;

    // Builds the overlay (inactive) and wires its taps to `tutorial`.
    static GameTutorial::Overlay Build(GameTutorial& tutorial);
    // A rounded rule card showing the localised text of `rule` (Game_General).
    static Engine::GameObject* BuildRuleCard(const std::string& rule, Engine::GameObject* parent);
};

}  // namespace Velmora
