/*
 * Connects the step functions that tutorial content calls by name to the running solitaire
 * manager. The constructor registers them, and arguments arrive as strings that are turned into
 * cards or flags here. The manager is looked up afresh at each call, and a call does nothing when
 * there is none.
 */
#include "client/games/solitaire/tutorial/solitaire_game_tutorial.hpp"

#include "client/games/solitaire/solitaire_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"

namespace Velmora::Solitaire {
namespace {

// A character's position is the enum value it becomes, so both strings must keep the order of
// Types and Suits. "5c" gives rank 4 and suit 1, "Th" gives rank 9 and suit 2.
constexpr std::string_view kRanks = "A23456789TJQK";
constexpr std::string_view kSuits = "schd";

// Only the exact word "true" switches something on; "True", "1" or a missing argument switches it
// off.
bool IsTrue(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "true";
}

}  // namespace

SolitaireGameTutorial::SolitaireGameTutorial() {
    RegisterStepFunction("Initialize", [](const std::vector<std::string>&) {
        if (SolitaireManager* manager = Manager()) manager->Initialize(nullptr);
    });
    RegisterStepFunction("InitializeTutorial", [this](const std::vector<std::string>&) {
        if (SolitaireManager* manager = Manager()) manager->InitializeTutorial();
        ToggleHintButton(false);
    });
    RegisterStepFunction("AllowCards",
                         [this](const std::vector<std::string>& args) { AllowCards(args); });
    RegisterStepFunction("ToggleDrawPile", [](const std::vector<std::string>& args) {
        if (SolitaireManager* manager = Manager()) manager->ToggleDrawPile(IsTrue(args));
    });
    RegisterStepFunction("ToggleHintButton", [this](const std::vector<std::string>& args) {
        ToggleHintButton(IsTrue(args));
    });
}

SolitaireManager* SolitaireGameTutorial::Manager() {
    return SolitaireManager::Instance();
}

// Ten is written T, so "10s" fails on its length, and "as" fails because the lookup is
// case-sensitive.
std::optional<DeckTuple> SolitaireGameTutorial::ParseCard(const std::string& text) {
    if (text.size() != 2) return std::nullopt;
    const std::size_t rank = kRanks.find(text[0]);
    const std::size_t suit = kSuits.find(text[1]);
    if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
    return DeckTuple{static_cast<Types>(rank), static_cast<Suits>(suit)};
}

void SolitaireGameTutorial::AllowCards(const std::vector<std::string>& args) {
    SolitaireManager* manager = Manager();
    if (!manager) return;
    std::vector<DeckTuple> cards;
    for (const std::string& arg : args) {
        // A name that cannot be read is skipped without stopping the others. If none can be read,
        // the manager still receives an empty list.
        if (const auto card = ParseCard(arg)) cards.push_back(*card);
    }
    manager->DesactivateCards(cards);
}

void SolitaireGameTutorial::ToggleHintButton(bool interactable) {
    SolitaireManager* manager = Manager();
    if (Engine::Button* hint = manager ? manager->HintButton() : nullptr)
        hint->SetInteractable(interactable);
}

// Undoes the switch-off made by InitializeTutorial, so the hint button works again in normal play.
void SolitaireGameTutorial::RestoreGame() {
    ToggleHintButton(true);
}

}  // namespace Velmora::Solitaire
