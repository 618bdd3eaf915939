#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/games/bubble/model/level_settings_so.hpp"
#include "client/tutorials/engine/in_game_tutorial.hpp"

namespace Velmora::Bubble {

class InputReader;

// The bubble lessons on the tutorial's own layouts: the holders hand out forced bubbles, a
// lesson lets touches count only around the point the hand shows (written "dx,dy" in world
// units from the cannon), and the swap button is shown by the hand too.
class BubbleGameTutorial : public InGameTutorial {
  public:
    static constexpr const char* kName = "BubbleGameTutorial";
    // Half the lesson's area around its point, as fractions of the screen.
    static constexpr float kAreaHalfWidth = 0.12f;
    static constexpr float kAreaHalfHeight = 0.07f;
    // The hand taps this far right of the point it shows (world units).
    static constexpr float kHandOffset = 0.3f;

    BubbleGameTutorial();

    // The screen point `offset` world units from the cannon's centre.
    static std::optional<Engine::Vector2> PointOnScreen(Engine::Vector2 offset);

  protected:
    void RestoreGame() override;

  private:
    static InputReader* Reader();
    void InitializeTutorial(const std::vector<std::string>& args);
    void SetTutorialArea(const std::vector<std::string>& args);
    void DisplayHandAnimation(const std::vector<std::string>& args);
    void DisplaySwapHand();

    // Kept here: the manager points at them while the tutorial runs.
    std::vector<LevelSettingsSO> levels_;
};

}  // namespace Velmora::Bubble
