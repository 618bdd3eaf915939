/*
 * Computes a card's place from its pile's position, its index and the pile's arrangement. It keeps
 * no state, so a cascade relies on the caller to pass the card beneath, already in its final
 * place.
 */
#include "client/games/solitaire/model/pile_layout.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Solitaire {

Engine::Vector3 PileLayout::CalculateCardPosition(CardArrangement arrangement,
                                                  Engine::Vector3 pilePosition, int index,
                                                  int count, std::optional<Previous> previous) {
    switch (arrangement) {
        case CardArrangement::Stack: {
            const float s = static_cast<float>(index + 1) * StackStep;
            return pilePosition + Engine::Vector3{s, s, 0.0f};
        }
        case CardArrangement::Waterfall: {
            float d = 0.0f;
            // The bottom card has no previous one and sits on the pile position. A card above a
            // face-up one that lies 0.08 down goes 0.37 down.
            if (previous) {
                d = std::fabs(previous->position.y - pilePosition.y) +
                    (previous->isFaceUp ? VertFaceUp : VertFaceDown);
            }
            return pilePosition + Engine::Vector3{0.0f, -d, 0.0f};
        }
        case CardArrangement::TopThree: {
            const float z = static_cast<float>(index + 1) * Depth;
            // From four cards on, only the last three spread. With five cards, indices 0 to 2
            // share slot 0, index 3 takes slot 1 and index 4 slot 2.
            const int h = count < 4 ? index : 3 - std::min(count - index, 3);
            return pilePosition + Engine::Vector3{static_cast<float>(h) * Horizontal, 0.0f, -z};
        }
    }
    return {};
}

}  // namespace Velmora::Solitaire
