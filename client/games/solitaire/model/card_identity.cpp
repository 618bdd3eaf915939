/*
 * Turns suit and rank values into text, either full English names or a two-character code. Every
 * lookup reduces its index modulo the table size, so an enum value past the end wraps round
 * instead of reading outside the table.
 */
#include "client/games/solitaire/model/card_identity.hpp"

#include <array>

namespace Velmora::Solitaire {

const char* SuitName(Suits suit) {
    static constexpr std::array<const char*, kSuitCount> kNames{"Spade", "Club", "Heart",
                                                                "Diamond"};
    return kNames[static_cast<int>(suit) % kSuitCount];
}

const char* TypeName(Types type) {
    static constexpr std::array<const char*, kRankCount> kNames{
        "Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
        "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    return kNames[RankNumber(type) % kRankCount];
}

std::string CardText(Suits suit, Types type) {
    static constexpr char kRanks[] = "A23456789TJQK";
    static constexpr char kSuits[] = "schd";
    // The Queen of Hearts has rank 11 and suit 2, which gives "Qh".
    return {kRanks[RankNumber(type) % kRankCount], kSuits[static_cast<int>(suit) % kSuitCount]};
}

}  // namespace Velmora::Solitaire
