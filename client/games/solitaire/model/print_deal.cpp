/*
 * Deals a new game from a given seed and writes the columns and the stock as text. The shared
 * generator is seeded just before the deal, so nothing draws from it in between, and its earlier
 * state is lost to other users.
 */
#include "client/games/solitaire/model/print_deal.hpp"

#include <ostream>

#include "client/games/solitaire/model/solitaire_game.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Solitaire {

void PrintDeal(std::int32_t seed, std::ostream& out) {
    SolitaireGame game;
    game.CreateFullDeck();
    Engine::SharedRandom::Seed(seed);
    game.Deal(&Engine::SharedRandom::Generator());

    const SolitaireBoard& board = game.Board();
    int number = 1;
    for (int column : board.TableauPiles()) {
        out << "column " << number++ << ':';
        for (int card : board.Pile(column).cards) {
            const CardState& c = board.Card(card);
            out << ' ' << (c.isFaceUp ? CardText(c.suit, c.type) : std::string("##"));
        }
        out << '\n';
    }
    out << "stock:";
    const auto& stock = board.Pile(board.StockPile()).cards;
    // The top of the stock is the last element, so walking backwards gives the drawing order.
    for (auto it = stock.rbegin(); it != stock.rend(); ++it)
        out << ' ' << CardText(board.Card(*it).suit, board.Card(*it).type);
    out << '\n';
}

}  // namespace Velmora::Solitaire
