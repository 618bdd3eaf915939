#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/games/solitaire/model/card_identity.hpp"
#include "client/tutorials/engine/in_game_tutorial.hpp"

namespace Velmora::Solitaire {

class SolitaireManager;

// The solitaire lessons over the forced deck: each lesson lets only its cards move (written
// "As", "5c" in the content file), a draw is allowed once per permission, and the hint
// button is usable only when a lesson asks for it.
class SolitaireGameTutorial : public InGameTutorial {
  public:
    static constexpr const char* kName = "SolitaireGameTutorial";

    SolitaireGameTutorial();

    // "As" → the ace of spades; absent for anything else.
    static std::optional<DeckTuple> ParseCard(const std::string& text);

  protected:
    void RestoreGame() override;

  private:
    static SolitaireManager* Manager();
    void AllowCards(const std::vector<std::string>& args);
    void ToggleHintButton(bool interactable);
};

}  // namespace Velmora::Solitaire
