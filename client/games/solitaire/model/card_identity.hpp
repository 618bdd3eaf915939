#pragma once

#include <cstdint>
#include <string>

namespace Velmora::Solitaire {

// Suit numbers 0 and 1 are black, 2 and 3 red.
enum class Suits : std::uint8_t { Spade = 0, Club = 1, Heart = 2, Diamond = 3 };

// The rank; rank order is numeric order.
enum class Types : std::uint8_t {
    Ace = 0,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Ten,
    Jack,
    Queen,
    King = 12,
};

inline constexpr int kSuitCount = 4;
inline constexpr int kRankCount = 13;

// One entry of a forced deck: rank first, then suit.
struct DeckTuple {
    Types type = Types::Ace;
    Suits suit = Suits::Spade;
    friend bool operator==(const DeckTuple&, const DeckTuple&) = default;
};

constexpr bool IsRed(Suits suit) {
    return static_cast<int>(suit) >= 2;
}
constexpr int RankNumber(Types type) {
    return static_cast<int>(type);
}

// "Spade", "Ace": the names cards and visuals are called after.
const char* SuitName(Suits suit);
const char* TypeName(Types type);

// Two characters: rank ("A", "2" … "9", "T", "J", "Q", "K") and suit ("s", "c", "h", "d").
std::string CardText(Suits suit, Types type);

}  // namespace Velmora::Solitaire
