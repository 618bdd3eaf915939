#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/types/wait_for_action.hpp"

namespace Velmora {

// How a step's objects appear and disappear.
enum class TransitionStyle : int {
    Scale = 0,
};

// A function a step calls when it starts, by its registered name, with its arguments (each
// written as text: a number argument 5 is "5").
struct StepFunctionCall {
    std::string name;
    std::vector<std::string> args;
};

// One step of a tutorial, as laid out in its content file.
struct GameTutorialStep {
    bool showDialogue = false;
    std::string dialogueToShow;
    // A localisation table and key; when the table is empty dialogueToShow is shown.
    std::string localizedTable;
    std::string localizedKey;
    bool isBackgroundActive = true;
    bool showRuleInfo = false;
    float ruleDuration = 2.0f;
    std::string ruleToShow;
    bool showBackground = false;
    // Names of scene targets registered with the tutorial.
    std::vector<std::string> gameObjectsToDisplay;
    TransitionStyle transitionStyle = TransitionStyle::Scale;
    WaitForAction waitingForAction = WaitForAction::None;
    std::vector<StepFunctionCall> functionsOnStep;
};

// The action's name as content files spell it ("SwapGem"), and back.
std::string_view WaitForActionName(WaitForAction action);
std::optional<WaitForAction> ParseWaitForAction(std::string_view name);

// Reads one step; absent (with the reason in `error`) when a field has the wrong shape.
std::optional<GameTutorialStep> ReadGameTutorialStep(const nlohmann::json& step,
                                                     std::string& error);

}  // namespace Velmora
