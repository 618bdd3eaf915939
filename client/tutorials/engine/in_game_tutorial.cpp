/*
 * Ties a tutorial to its pointing hand and turns the text arguments of steps into numbers. The
 * hand sits behind an object reference and is fetched and null-checked at each use. ResetGame goes
 * in a fixed order: the hand, then the game's RestoreGame, then the base class.
 */
#include "client/tutorials/engine/in_game_tutorial.hpp"

#include <charconv>

#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora {
namespace {

// Skips leading spaces, then the number must fill the rest: " 12" reads, while "12 " and an empty
// text do not.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

InGameTutorial::InGameTutorial() {
    RegisterStepFunction("StopHandAnimation", [this](const std::vector<std::string>&) {
        if (TutorialHand* hand = Hand()) hand->Stop();
    });
}

void InGameTutorial::SetHand(TutorialHand* hand) {
    hand_ = hand ? hand->RefAs<TutorialHand>() : Engine::ObjectRef<TutorialHand>{};
}

void InGameTutorial::ResetGame() {
    if (TutorialHand* hand = Hand()) hand->Stop();
    RestoreGame();
    GameTutorial::ResetGame();
}

std::optional<Engine::Vector2> InGameTutorial::ParsePoint(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseNumber(std::string_view(text).substr(0, comma));
    // In "1,2,3" this half is "2,3", which fails, so a third number rejects the point.
    const auto y = ParseNumber(std::string_view(text).substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Engine::Vector2{*x, *y};
}

std::vector<int> InGameTutorial::ParseInts(const std::vector<std::string>& args) {
    std::vector<int> numbers;
    for (const std::string& arg : args) {
        const auto value = ParseNumber(arg);
        // A bad argument keeps its slot, so later ones keep their index; 2.9 becomes 2.
        numbers.push_back(value ? static_cast<int>(*value) : 0);
    }
    return numbers;
}

}  // namespace Velmora
