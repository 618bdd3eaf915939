#pragma once

#include <string_view>

namespace Velmora::Engine {
class Button;
class GameObject;
}  // namespace Velmora::Engine

namespace Velmora::Solitaire {

class NoMoreMovesNotice;
class SolitaireManager;

// The objects of the solitaire game scene.
struct SolitaireScene {
    Engine::GameObject* root = nullptr;
    SolitaireManager* manager = nullptr;
    Engine::Button* hintButton = nullptr;
    NoMoreMovesNotice* noMoreMoves = nullptr;
};

inline constexpr std::string_view kSceneName = "SolitaireGame";

// Builds the board canvas (piles, cards, visuals, hint button, the no-more-moves popup)
// and the manager in the scene being built, with the settings assets under
// content/settings/solitaire.
SolitaireScene BuildSolitaireScene();

// Registers the scene under kSceneName, the name the game description loads.
void RegisterSolitaireScene();

}  // namespace Velmora::Solitaire
