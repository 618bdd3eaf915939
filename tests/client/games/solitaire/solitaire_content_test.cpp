/*
 * Loads the solitaire settings assets and checks the values that game code relies on: score
 * categories and signs, the fixed deck, and the sizes and order of the artwork tables. The last
 * test feeds the deck loader a small JSON text instead, to see how it treats bad entries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "client/games/solitaire/card_settings_so.hpp"
#include "client/games/solitaire/deck_settings_so.hpp"
#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"

namespace Velmora::Solitaire {
namespace {

TEST(SolitaireContent, ScoringEntriesCarryTheirNaturalCategories) {
    const auto table = SolitaireScoringSettingsSO::Load("solitaire/SolitaireScoringSettings");
    ASSERT_TRUE(table);
    using C = SolitaireScoringCategories;
    EXPECT_EQ(table->_revealCard.scoringCategory, C::Tableau);
    EXPECT_EQ(table->_revealColumn.scoringCategory, C::Tableau);
    EXPECT_EQ(table->_removeCardFromStock.scoringCategory, C::Stock);
    EXPECT_EQ(table->_addCardToFoundation.scoringCategory, C::Foundation);
    EXPECT_EQ(table->_finishFoundation.scoringCategory, C::Foundation);
    EXPECT_EQ(table->_stockPileMalus.scoringCategory, C::Malus);
    EXPECT_EQ(table->_hintMalus.scoringCategory, C::Hint);
    EXPECT_EQ(table->_timeBonusOnClear.scoringCategory, C::Time);
    EXPECT_EQ(table->_timeBonusOnNoMoreMoves.scoringCategory, C::Time);
    // Penalties are stored as negative amounts, so they are meant to be added like other scores,
    // not subtracted.
    EXPECT_LT(table->_hintMalus.scoreToAdd, 0);
    EXPECT_LT(table->_stockPileMalus.scoreToAdd, 0);
    EXPECT_GT(table->_addCardToFoundation.scoreToAdd, 0);
    EXPECT_EQ(table->_stockShuffleWithoutMalus, 3);
    // Positioned scores float up as the shared numbers.
    EXPECT_EQ(table->_positiveScoreVFX, "ScoreNumberPositive");
    EXPECT_EQ(table->_negativeScoreVFX, "ScoreNumberNegative");
}

// The tutorial's deck: thirty cards (the deal's twenty-eight and two in the stock).
TEST(SolitaireContent, ForcedDeckHoldsEachCardOnce) {
    const auto deck = DeckSettingsSO::Load("solitaire/DeckSettings");
    ASSERT_TRUE(deck);
    std::set<std::pair<int, int>> cards;
    for (const DeckTuple& t : deck->ForcedDeck())
        cards.insert({static_cast<int>(t.suit), static_cast<int>(t.type)});
    // The set drops repeated cards while the list keeps them, so equal sizes prove there are no
    // duplicates.
    EXPECT_EQ(deck->ForcedDeck().size(), 30u);
    EXPECT_EQ(cards.size(), 30u);
}

TEST(SolitaireContent, ArtworkTablesIndexAsTheFaceDrawingExpects) {
    const auto art = CardSettingsSO::Load("solitaire/CardSettings");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->SuitSprites().size(), 4u);
    // 26 is two entries for each of the thirteen ranks, and 12 is three figures for each of four
    // suits.
    EXPECT_EQ(art->TypeSprites().size(), 26u);
    EXPECT_EQ(art->FiguresSprites().size(), 12u);
    EXPECT_EQ(art->TypeSprite(Suits::Heart, Types::Queen), "Q");
    EXPECT_EQ(art->TypeSprite(Suits::Spade, Types::Ten), "10");
    EXPECT_EQ(art->FigureSprite(Suits::Diamond, Types::King), "K\u2666");
    EXPECT_EQ(art->FigureSprite(Suits::Spade, Types::Jack), "J\u2660");
}

TEST(SolitaireContent, ForcedDeckSkipsEntriesOutOfRange) {
    // The first entry is kept as the Ace of Hearts. Type 13 lies past the last rank, 12, and the
    // third entry has no type at all, so both are dropped without failing the load.
    const auto deck = DeckSettingsSO::FromAsset(nlohmann::json::parse(
        R"({"_forcedDeck": [{"type": 0, "suit": 2}, {"type": 13, "suit": 0}, {"suit": 1}]})"));
    ASSERT_EQ(deck.ForcedDeck().size(), 1u);
    EXPECT_EQ(deck.ForcedDeck()[0], (DeckTuple{Types::Ace, Suits::Heart}));
}

}  // namespace
}  // namespace Velmora::Solitaire
