#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/tutorials/engine/in_game_tutorial.hpp"

namespace Velmora::Runner {

class PlayerController;
class TrackManager;

// The runner lessons on the tutorial stretch: trigger volumes ahead of a wall, a barrier and
// a bar report when the runner reaches them, the lesson stops time (over 0.3 s of real time),
// allows only its move and shows it with the hand, and the move starts time again.
class RunnerGameTutorial : public InGameTutorial {
  public:
    static constexpr const char* kName = "RunnerGameTutorial";
    static constexpr const char* kStartPattern = "TutorialStart";
    static constexpr float kTimeScaleSeconds = 0.3f;
    // How far the hand's swipe goes, in screen pixels.
    static constexpr float kSwipeLength = 200.0f;

    RunnerGameTutorial();

    // "left", "right", "jump" and "slide" (in that order); absent for another word.
    static std::optional<std::size_t> MoveIndex(const std::string& move);
    // Lets the tutorial's track start with its own stretch; before the scene wakes.
    static void UseTutorialStart(TrackManager& track);

  protected:
    void RestoreGame() override;

  private:
    static PlayerController* Player();
    void PlaceActionTriggers(const std::vector<std::string>& args);
    void SetMovements(const std::vector<std::string>& args);
    void DisplaySwipeHint(const std::vector<std::string>& args);
};

}  // namespace Velmora::Runner
