#pragma once

#include <cstdint>

namespace Velmora::Solitaire {

enum class PileType : std::uint8_t { Stock = 0, Waste = 1, Foundation = 2, Tableau = 3 };

// How a pile lays out its cards: a tight stack, a downward cascade, or a fan of the top three.
enum class CardArrangement : std::uint8_t { Stack = 0, Waterfall = 1, TopThree = 2 };

}  // namespace Velmora::Solitaire
