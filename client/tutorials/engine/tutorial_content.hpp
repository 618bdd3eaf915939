#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/tutorials/engine/game_tutorial_step.hpp"

namespace Velmora {

// One tutorial's content file (content/tutorials/<name>.json): its completion key, its
// attribution events and its steps.
struct TutorialContent {
    std::string _gameTutorialKey;
    std::string _tutorialStartEvent;
    std::string _tutorialEndEvent;
    bool _hideOnTutorialEnd = false;
    std::vector<GameTutorialStep> _tutorialSteps;

    // Absent (with the reason in `error`) when the text is not a tutorial.
    static std::optional<TutorialContent> Parse(std::string_view text, std::string& error);
    // Reads content/tutorials/<name>.json; absent and logged as an error when it is missing
    // or damaged.
    static std::optional<TutorialContent> Load(std::string_view name);
};

}  // namespace Velmora
