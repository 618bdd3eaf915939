/*
 * Loads a tutorial's content file and checks it field by field. Load finds and reads the file, and
 * Parse turns its text into the struct through ReadString and ReadSteps. Parsing stops at the
 * first problem and hands its reason up through the error string, which Load writes to the log. A
 * caller gets either a complete tutorial or nothing.
 */
#include "client/tutorials/engine/tutorial_content.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/content_name.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora {
namespace {

// An absent or null field counts as success and leaves the value as it was; a wrong type is the
// one failure.
bool ReadString(const nlohmann::json& object, const char* key, std::string& value,
                std::string& error) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    if (!found->is_string()) {
        error = std::string("field \"") + key + "\" must be text";
        return false;
    }
    value = found->get<std::string>();
    return true;
}

// Unlike the text fields, the list must be there, though it may be empty.
bool ReadSteps(const nlohmann::json& object, TutorialContent& out, std::string& error) {
    const auto steps = object.find("_tutorialSteps");
    if (steps == object.end() || !steps->is_array()) {
        error = "field \"_tutorialSteps\" must be a list of steps";
        return false;
    }
    for (std::size_t i = 0; i < steps->size(); ++i) {
        std::string stepError;
        std::optional<GameTutorialStep> step = ReadGameTutorialStep((*steps)[i], stepError);
        if (!step) {
            // Steps count from 0, so a fault in the third one reads "step 2: ...".
            error = "step " + std::to_string(i) + ": " + stepError;
            return false;
        }
        out._tutorialSteps.push_back(std::move(*step));
    }
    return true;
}

}  // namespace

std::optional<TutorialContent> TutorialContent::Parse(std::string_view text, std::string& error) {
    const std::optional<nlohmann::json> parsed = Engine::Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    TutorialContent out;
    const auto hide = parsed->find("_hideOnTutorialEnd");
    // Absent or null keeps the struct's default, false.
    if (hide != parsed->end() && !hide->is_null()) {
        if (!hide->is_boolean()) {
            error = "field \"_hideOnTutorialEnd\" must be true or false";
            return std::nullopt;
        }
        out._hideOnTutorialEnd = hide->get<bool>();
    }
    // The && chain stops at the first failure, so the error names that field and no later one
    // overwrites it.
    const bool read = ReadString(*parsed, "_gameTutorialKey", out._gameTutorialKey, error) &&
                      ReadString(*parsed, "_tutorialStartEvent", out._tutorialStartEvent, error) &&
                      ReadString(*parsed, "_tutorialEndEvent", out._tutorialEndEvent, error) &&
                      ReadSteps(*parsed, out, error);
    if (!read) return std::nullopt;
    // ReadString lets an absent or null key pass, so this check catches both, along with an empty
    // text.
    if (out._gameTutorialKey.empty()) {
        error = "field \"_gameTutorialKey\" is missing";
        return std::nullopt;
    }
    return out;
}

std::optional<TutorialContent> TutorialContent::Load(std::string_view name) {
    const auto file =
        Engine::ContentName::Resolve(Engine::ContentRoot::Get() / "tutorials", name, ".json");
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    // Covers both a name that resolved to no file and a file that could not be opened.
    if (!in.is_open()) {
        Engine::Log::Error("Tutorial content \"" + std::string(name) + "\" not found");
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<TutorialContent> content = Parse(text, error);
    if (!content) {
        Engine::Log::Error("Tutorial content \"" + std::string(name) + "\" is damaged: " + error);
    }
    return content;
}

}  // namespace Velmora
