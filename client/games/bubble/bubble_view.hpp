#pragma once

#include "engine/math/vector.hpp"
#include "engine/ui/graphic.hpp"

namespace Velmora::Bubble {

class AimLine;
class InputReader;

// Colours of the four bubble colours, from a palette that stays distinct for the
// common colour-vision deficiencies; each colour also carries its own mark.
Engine::Color BubbleColor(int color);

// Draws the board through the UI layer: every bubble out of its pool as a disc in its
// colour with its colour's mark (0 dot, 1 bar, 2 cross, 3 ring), the specials with their
// own marks (bomb: dark disc with a star, line: double bar, colour change: four dots), the
// aim line while aiming, the death-zone line, and over the background art the walls and the
// cannon under the waiting bubble (plain lines where the art cannot be drawn).
class BoardView : public Engine::Graphic {
  public:
    BoardView() { raycastTarget_ = false; }
    void SetInput(InputReader* input) { input_ = input; }
    void SetAimLine(const AimLine* aimLine) { aimLine_ = aimLine; }
    void Draw(Engine::UiDrawContext& context) override;
    void Awake() override;

  private:
    InputReader* input_ = nullptr;
    const AimLine* aimLine_ = nullptr;
};

}  // namespace Velmora::Bubble
