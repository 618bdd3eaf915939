#pragma once

#include <optional>

#include "client/games/solitaire/model/pile_kinds.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Solitaire {

// Where a pile puts its cards, in world units (x right, y up, z away from the viewer).
struct PileLayout {
    static constexpr float Depth = 0.005f;        // z step of the top-three fan
    static constexpr float VertFaceUp = 0.29f;    // gap below a face-up card in a cascade
    static constexpr float VertFaceDown = 0.08f;  // gap below a face-down card in a cascade
    static constexpr float Horizontal = 0.2f;     // x step of the top-three fan
    static constexpr float StackStep = 0.002f;

    // The card just under the one being placed: where it is and which side it shows.
    struct Previous {
        Engine::Vector3 position;
        bool isFaceUp = false;
    };

    // A cascade follows the previous card's actual position, so a gap depends on the face
    // of the card above it.
    static Engine::Vector3 CalculateCardPosition(CardArrangement arrangement,
                                                 Engine::Vector3 pilePosition, int index, int count,
                                                 std::optional<Previous> previous);
};

}  // namespace Velmora::Solitaire
