#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/games/solitaire/model/solitaire_game.hpp"

namespace Velmora::Solitaire::Testing {

// Cards written as rank and suit ("Ts", "4h"); a leading '#' marks a face-down card.
// Piles list their cards bottom first.
struct Layout {
    Layout(std::vector<std::string> columnCards = {}, std::vector<std::string> foundationCards = {},
           std::string stockCards = {}, std::string wasteCards = {})
        : columns(std::move(columnCards)),
          foundations(std::move(foundationCards)),
          stock(std::move(stockCards)),
          waste(std::move(wasteCards)) {}
    std::vector<std::string> columns;
    std::vector<std::string> foundations;
    std::string stock;
    std::string waste;
};

inline DeckTuple ParseCard(const std::string& text) {
    static const std::string kRanks = "A23456789TJQK";
    static const std::string kSuits = "schd";
    return DeckTuple{static_cast<Types>(kRanks.find(text[0])),
                     static_cast<Suits>(kSuits.find(text[1]))};
}

inline void FillPile(SolitaireGame& game, int pile, const std::string& cards) {
    std::istringstream in(cards);
    std::string word;
    while (in >> word) {
        const bool faceDown = word[0] == '#';
        const DeckTuple t = ParseCard(faceDown ? word.substr(1) : word);
        const int card = game.Board().AddCardToDeck(t.suit, t.type);
        game.Board().AddCard(pile, card);
        game.Board().Card(card).isFaceUp = !faceDown;
    }
}

// A ready game holding exactly the listed cards; columns and foundations beyond the
// listed ones stay empty.
inline void Arrange(SolitaireGame& game, const Layout& layout) {
    SolitaireBoard& board = game.Board();
    board.ClearDeck();
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        FillPile(game, board.TableauPiles()[i], layout.columns[i]);
    for (std::size_t i = 0; i < layout.foundations.size(); ++i)
        FillPile(game, board.FoundationPiles()[i], layout.foundations[i]);
    FillPile(game, board.StockPile(), layout.stock);
    FillPile(game, board.WastePile(), layout.waste);
    board.TakeEvents();
    game.EndDeal();
}

// A game with as many columns as the layout lists (at least one), arranged as Arrange does.
inline SolitaireGame Make(const Layout& layout) {
    SolitaireGame::Options options;
    options.tableauCount = std::max<int>(1, static_cast<int>(layout.columns.size()));
    SolitaireGame game(options);
    Arrange(game, layout);
    return game;
}

inline int CardOf(const SolitaireGame& game, const std::string& text) {
    const DeckTuple t = ParseCard(text);
    return game.Board().FindCard(t.suit, t.type);
}

inline std::vector<ScoreEntry> Scores(const std::vector<BoardEvent>& events) {
    std::vector<ScoreEntry> scores;
    for (const BoardEvent& e : events)
        if (e.kind == BoardEvent::Kind::Score) scores.push_back(e.entry);
    return scores;
}

}  // namespace Velmora::Solitaire::Testing
