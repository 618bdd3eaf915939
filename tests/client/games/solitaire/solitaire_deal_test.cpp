/*
 * Pins down how a solitaire deal follows from a seed: the order of the fresh deck, the draws the
 * shuffle takes, how columns are filled from the stock, and the printed form of the result. Tests
 * create a deck first and then deal, either with a generator or with null to keep the deck in its
 * given order. Clients that share a match seed depend on these results staying the same.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "client/games/solitaire/model/print_deal.hpp"
#include "engine/random/random_generator.hpp"
#include "engine/random/shared_random.hpp"
#include "tests/client/games/solitaire/board_fixture.hpp"

namespace Velmora::Solitaire {
namespace {

std::string DealText(std::int32_t seed) {
    std::ostringstream out;
    PrintDeal(seed, out);
    return out.str();
}

// A card's index is its suit times 13 plus its rank, so 13 opens the clubs and 51 = 3 * 13 + 12 is
// the King of diamonds.
TEST(SolitaireDeal, FullDeckIsCreatedInSuitThenRankOrder) {
    SolitaireBoard board;
    board.CreateFullDeck();
    ASSERT_EQ(board.CardCount(), 52);
    EXPECT_EQ(board.Card(0).suit, Suits::Spade);
    EXPECT_EQ(board.Card(0).type, Types::Ace);
    EXPECT_EQ(board.Card(12).type, Types::King);
    EXPECT_EQ(board.Card(13).suit, Suits::Club);
    EXPECT_EQ(board.Card(51).suit, Suits::Diamond);
    EXPECT_EQ(board.Card(51).type, Types::King);
}

TEST(SolitaireDeal, ShuffleTakesExactly51DrawsFromTheGenerator) {
    Engine::RandomGenerator used(20240611);
    Engine::RandomGenerator reference(20240611);
    SolitaireGame game;
    game.CreateFullDeck();
    game.Deal(&used);
    // Reproduce the bounds 52 … 2 on the reference; the states must then agree, so the
    // deal took neither more nor fewer draws.
    std::vector<int> order(52);
    for (int i = 0; i < 52; ++i) order[i] = i;
    // Swaps from the back: with n cards left, a draw from 0 to n - 1 picks the one for place n -
    // 1. The bounds 52 down to 2 make 51 draws; a bound of 1 would leave no choice, and drawing
    // for it anyway would shift whatever the generator is used for next.
    for (int n = 52; n >= 2; --n) std::swap(order[n - 1], order[reference.RangeInt(0, n)]);
    EXPECT_EQ(used.GetState(), reference.GetState());
    EXPECT_EQ(game.Board().CardOrder(), order);
}

TEST(SolitaireDeal, ColumnsHoldOneToSevenWithOnlyTheTopsFaceUp) {
    Engine::RandomGenerator random(7);
    SolitaireGame game;
    game.CreateFullDeck();
    game.Deal(&random);
    const SolitaireBoard& b = game.Board();
    std::set<std::pair<int, int>> identities;
    for (int i = 0; i < 7; ++i) {
        const auto& cards = b.Pile(b.TableauPiles()[i]).cards;
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(i + 1));
        for (std::size_t k = 0; k < cards.size(); ++k)
            EXPECT_EQ(b.Card(cards[k]).isFaceUp, k + 1 == cards.size()) << "column " << i;
    }
    const auto& stock = b.Pile(b.StockPile()).cards;
    // The columns take 1 + 2 + ... + 7 = 28 cards, which leaves 52 - 28 = 24.
    ASSERT_EQ(stock.size(), 24u);
    for (int card : stock) EXPECT_FALSE(b.Card(card).isFaceUp);
    for (int card = 0; card < b.CardCount(); ++card)
        identities.insert({static_cast<int>(b.Card(card).suit), RankNumber(b.Card(card).type)});
    // Counts distinct cards, so one that was dealt twice in place of another would show up here.
    EXPECT_EQ(identities.size(), 52u);
    EXPECT_TRUE(b.IsConsistent());
    EXPECT_TRUE(game.IsReady());
}

TEST(SolitaireDeal, ColumnsAreDealtFromTheStockTopInColumnOrder) {
    // Without a shuffle the list order stands: the last card of the list is on top of the
    // stock, so the first column receives it.
    const std::vector<DeckTuple> deck{{Types::Ace, Suits::Heart},
                                      {Types::Two, Suits::Heart},
                                      {Types::Three, Suits::Heart},
                                      {Types::Four, Suits::Heart},
                                      {Types::Five, Suits::Heart}};
    SolitaireGame game(SolitaireGame::Options{4, 2, 3});
    game.CreateDeck(deck);
    // A null generator skips the shuffle. The columns take 5h, then 4h and 3h, which leaves the
    // Ace and the Two with 2h on top.
    game.Deal(nullptr);
    const SolitaireBoard& b = game.Board();
    auto textOf = [&](int card) { return CardText(b.Card(card).suit, b.Card(card).type); };
    ASSERT_EQ(b.Pile(b.TableauPiles()[0]).cards.size(), 1u);
    EXPECT_EQ(textOf(b.Pile(b.TableauPiles()[0]).cards[0]), "5h");
    EXPECT_EQ(textOf(b.Pile(b.TableauPiles()[1]).cards[0]), "4h");
    EXPECT_EQ(textOf(b.Pile(b.TableauPiles()[1]).cards[1]), "3h");
    EXPECT_EQ(textOf(b.GetTopCard(b.StockPile())), "2h");
}

TEST(SolitaireDeal, ShortDeckStopsDealingWhenTheStockRunsOut) {
    const std::vector<DeckTuple> deck{{Types::Ace, Suits::Heart}, {Types::Two, Suits::Heart}};
    SolitaireGame game;
    game.CreateDeck(deck);
    game.Deal(nullptr);
    EXPECT_TRUE(game.IsReady());
    // The second column would take two cards but gets only the one left after the first; the deal
    // still ends in a ready, consistent game.
    EXPECT_EQ(game.Board().Pile(game.Board().TableauPiles()[1]).cards.size(), 1u);
    EXPECT_TRUE(game.Board().IsConsistent());
}

TEST(SolitairePrintDeal, SameSeedSameTextOtherSeedOtherText) {
    EXPECT_EQ(DealText(12345), DealText(12345));
    EXPECT_NE(DealText(12345), DealText(12346));
}

// Columns read bottom first with ## for a face-down card, while the stock line starts with the
// card that will be drawn first.
TEST(SolitairePrintDeal, ShowsColumnsThenTheStockInDrawOrder) {
    // Pinned: a change here changes every client's deal for the same match seed.
    EXPECT_EQ(DealText(12345),
              "column 1: 3h\n"
              "column 2: ## Jc\n"
              "column 3: ## ## 6s\n"
              "column 4: ## ## ## Qc\n"
              "column 5: ## ## ## ## 4c\n"
              "column 6: ## ## ## ## ## 9h\n"
              "column 7: ## ## ## ## ## ## 2d\n"
              "stock: 5d 4d Td 8s 9s 2s 5c 8h 5h 6c Ah Kh Js 7d Ad Tc 3d 6h 7c 5s 9c Ac 7s 4s\n");
}

TEST(SolitairePrintDeal, StockLineIsTheDrawOrder) {
    const std::string text = DealText(99);
    SolitaireGame game;
    game.CreateFullDeck();
    // Seeded after DealText has run, so draws made by that call can't shift this deal.
    Engine::SharedRandom::Seed(99);
    game.Deal(&Engine::SharedRandom::Generator());
    ASSERT_TRUE(game.DrawCard());
    const SolitaireBoard& b = game.Board();
    const int drawn = b.GetTopCard(b.WastePile());
    const std::string first = CardText(b.Card(drawn).suit, b.Card(drawn).type);
    // The label in front and the space behind tie the match to the first card of the stock line,
    // not to the same card further along.
    EXPECT_NE(text.find("stock: " + first + " "), std::string::npos) << text;
}

}  // namespace
}  // namespace Velmora::Solitaire
