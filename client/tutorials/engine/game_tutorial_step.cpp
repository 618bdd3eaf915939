/*
 * Turns one JSON object of a tutorial's content into a GameTutorialStep, and maps wait actions to
 * their spelled names and back. ReadGameTutorialStep runs a chain of small readers that share one
 * contract: a missing or null field keeps the struct's default and counts as success, while a
 * wrong shape writes the reason to error and returns false. The first failure ends the chain and
 * the half-filled step is dropped, so callers get a whole step or nothing.
 */
#include "client/tutorials/engine/game_tutorial_step.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace Velmora {
namespace {

// Serves both directions of the lookup, so a new action needs its row here and a larger array
// size. An action without a row would be named "None" and its own name would not parse. A size
// above the number of rows would add entries with an empty name.
constexpr std::array<std::pair<WaitForAction, std::string_view>, 14> kActionNames{{
    {WaitForAction::None, "None"},
    {WaitForAction::MoveCard, "MoveCard"},
    {WaitForAction::DrawStockPile, "DrawStockPile"},
    {WaitForAction::Hint, "Hint"},
    {WaitForAction::SwapGem, "SwapGem"},
    {WaitForAction::TapGem, "TapGem"},
    {WaitForAction::LaunchBubble, "LaunchBubble"},
    {WaitForAction::SwapBubble, "SwapBubble"},
    {WaitForAction::WaitForNextTrigger, "WaitForNextTrigger"},
    {WaitForAction::Swipe, "Swipe"},
    {WaitForAction::Jump, "Jump"},
    {WaitForAction::Roll, "Roll"},
    {WaitForAction::CollectCoin, "CollectCoin"},
    {WaitForAction::Button, "Button"},
}};

// Reads an optional field of type T; false (with the reason) when present with another type.
template <class T>
bool ReadField(const nlohmann::json& object, const char* key, T& value, std::string& error) {
    // The checks below cover bool, float and std::string; with another T, typeOk stays false and a
    // field that is present is refused.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    bool typeOk = false;
    if constexpr (std::is_same_v<T, bool>) typeOk = found->is_boolean();
    // Whole numbers pass too, so a duration written as 2 reads as 2.0f.
    if constexpr (std::is_same_v<T, float>) typeOk = found->is_number();
    if constexpr (std::is_same_v<T, std::string>) typeOk = found->is_string();
    if (!typeOk) {
        error = std::string("field \"") + key + "\" has the wrong type";
        return false;
    }
    value = found->get<T>();
    return true;
}

bool ReadDialogue(const nlohmann::json& step, GameTutorialStep& out, std::string& error) {
    const auto localized = step.find("localizedDialogueToShow");
    if (localized == step.end() || localized->is_null()) return true;
    if (!localized->is_object()) {
        error = "field \"localizedDialogueToShow\" must be {table, key}";
        return false;
    }
    // Either key may be missing and then stays empty. A bad table stops the read before key is
    // looked at, so error names the first problem.
    return ReadField(*localized, "table", out.localizedTable, error) &&
           ReadField(*localized, "key", out.localizedKey, error);
}

bool ReadObjects(const nlohmann::json& step, GameTutorialStep& out, std::string& error) {
    const auto objects = step.find("gameObjectsToDisplay");
    if (objects == step.end() || objects->is_null()) return true;
    if (!objects->is_array()) {
        error = "field \"gameObjectsToDisplay\" must be a list of names";
        return false;
    }
    for (const nlohmann::json& name : *objects) {
        // Empty entries are allowed and skipped, as an unset slot is.
        if (name.is_null()) continue;
        if (!name.is_string()) {
            error = "field \"gameObjectsToDisplay\" must be a list of names";
            return false;
        }
        // The JSON string converts implicitly to std::string. Order and duplicates are kept: ["A",
        // null, "", "B", "A"] gives A, B, A.
        if (!name.get<std::string>().empty()) out.gameObjectsToDisplay.push_back(name);
    }
    return true;
}

bool ReadAction(const nlohmann::json& step, GameTutorialStep& out, std::string& error) {
    const auto action = step.find("waitingForAction");
    if (action == step.end() || action->is_null()) return true;
    std::optional<WaitForAction> parsed;
    // A value that is not a string leaves parsed empty, so a number fails with the same message as
    // an unknown name. The match is exact: "SwapGem" parses, "swapgem" does not.
    if (action->is_string()) parsed = ParseWaitForAction(action->get<std::string>());
    if (!parsed) {
        error = "field \"waitingForAction\" is not an action name";
        return false;
    }
    out.waitingForAction = *parsed;
    return true;
}

bool ReadFunctions(const nlohmann::json& step, GameTutorialStep& out, std::string& error) {
    const auto functions = step.find("functionsOnStep");
    if (functions == step.end() || functions->is_null()) return true;
    if (!functions->is_array()) {
        error = "field \"functionsOnStep\" must be a list of {name, args}";
        return false;
    }
    for (const nlohmann::json& call : *functions) {
        const auto name = call.is_object() ? call.find("name") : call.end();
        // The order of the tests matters: name is dereferenced last, once the entry is known to be
        // an object that has that key.
        if (!call.is_object() || name == call.end() || !name->is_string()) {
            error = "an entry of \"functionsOnStep\" has no name";
            return false;
        }
        StepFunctionCall parsed{name->get<std::string>(), {}};
        const auto args = call.find("args");
        if (args != call.end() && !args->is_null()) {
            if (!args->is_array()) {
                error = "the args of \"" + parsed.name + "\" must be a list";
                return false;
            }
            // Strings are taken as they are, because dump would put quotes around them. Other
            // values become their JSON text: ["x", 5, true] gives "x", "5" and "true".
            for (const nlohmann::json& arg : *args)
                parsed.args.push_back(arg.is_string() ? arg.get<std::string>() : arg.dump());
        }
        out.functionsOnStep.push_back(std::move(parsed));
    }
    return true;
}

}  // namespace

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view WaitForActionName(WaitForAction action) {
    for (const auto& [value, name] : kActionNames) {
        if (value == action) return name;
    }
    return "None";
}

std::optional<WaitForAction> ParseWaitForAction(std::string_view name) {
    for (const auto& [value, spelled] : kActionNames) {
        if (spelled == name) return value;
    }
    return std::nullopt;
}

std::optional<GameTutorialStep> ReadGameTutorialStep(const nlohmann::json& step,
                                                     std::string& error) {
    if (!step.is_object()) {
        error = "a step must be an object";
        return std::nullopt;
    }
    GameTutorialStep out;
    // The && chain stops at the first reader that fails, so error holds that reader's reason. Keys
    // that no reader asks for are ignored, and an empty object yields a step made of defaults,
    // with a ruleDuration of 2 seconds.
    const bool read = ReadField(step, "showDialogue", out.showDialogue, error) &&
                      ReadField(step, "dialogueToShow", out.dialogueToShow, error) &&
                      ReadDialogue(step, out, error) &&
                      ReadField(step, "isBackgroundActive", out.isBackgroundActive, error) &&
                      ReadField(step, "showRuleInfo", out.showRuleInfo, error) &&
                      ReadField(step, "ruleDuration", out.ruleDuration, error) &&
                      ReadField(step, "ruleToShow", out.ruleToShow, error) &&
                      ReadField(step, "showBackground", out.showBackground, error) &&
                      ReadObjects(step, out, error) && ReadAction(step, out, error) &&
                      ReadFunctions(step, out, error);
    if (!read) return std::nullopt;
    // A negative duration is accepted and becomes 0, so users of the step never see one below
    // zero.
    if (out.ruleDuration < 0) out.ruleDuration = 0;
    return out;
}

}  // namespace Velmora
