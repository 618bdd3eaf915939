/*
 * Checks the rules of the solitaire board itself: which pile accepts which card, which cards may
 * be moved, how runs are read out of a pile and where cards are placed. The tests lay out a
 * position from card text and mostly query the board, without playing moves through the game. The
 * acceptance rules are a table with one position, card and target pile per row, while the layout
 * tests compare card positions with worked offsets.
 */
#include <gtest/gtest.h>

#include "client/games/solitaire/model/pile_layout.hpp"
#include "tests/client/games/solitaire/board_fixture.hpp"

namespace Velmora::Solitaire {
namespace {

using Testing::Arrange;
using Testing::CardOf;
using Testing::Layout;
using Testing::Make;

enum class Target { Column0, Column1, Foundation0, Stock, Waste };

struct AcceptanceCase {
    friend void PrintTo(const AcceptanceCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Layout layout;
    const char* card;
    Target target;
    bool accepted;
};

// A table row is written before any game exists, so it names its target by enum, and this turns
// the name into the pile index of the game just made.
int PileOf(const SolitaireGame& game, Target target) {
    const SolitaireBoard& b = game.Board();
    switch (target) {
        case Target::Column0:
            return b.TableauPiles()[0];
        case Target::Column1:
            return b.TableauPiles()[1];
        case Target::Foundation0:
            return b.FoundationPiles()[0];
        case Target::Stock:
            return b.StockPile();
        case Target::Waste:
            return b.WastePile();
    }
    return -1;
}

class SolitaireAcceptance : public testing::TestWithParam<AcceptanceCase> {};

TEST_P(SolitaireAcceptance, FollowsThePileRule) {
    const AcceptanceCase& c = GetParam();
    SolitaireGame game = Make(c.layout);
    EXPECT_EQ(game.Board().CanAddCard(PileOf(game, c.target), CardOf(game, c.card)), c.accepted);
}

// Columns want the opposite colour and exactly one rank less, and an empty column takes the 7d as
// well as the Kc, so it is not reserved for kings. Foundations start with an ace and go up in
// suit. In FoundationNotOnTopOfItsPile the 3h would be next, but the 2s lies on it, and a
// foundation takes single top cards, not runs. Stock and waste refuse here even when rank and
// colour would match, because a card reaches the waste by being drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, SolitaireAcceptance,
    testing::Values(
        AcceptanceCase{"BlackFourOnRedFive", {{"5h", "4s"}}, "4s", Target::Column0, true},
        AcceptanceCase{"BlackFourOnBlackFive", {{"5s", "4c"}}, "4c", Target::Column0, false},
        AcceptanceCase{"FourOnSix", {{"6h", "4s"}}, "4s", Target::Column0, false},
        AcceptanceCase{"RedOnRed", {{"5d", "4h"}}, "4h", Target::Column0, false},
        AcceptanceCase{"FiveOnFour", {{"4h", "5s"}}, "5s", Target::Column0, false},
        AcceptanceCase{"EmptyColumnTakesSeven", {{"", "7d"}}, "7d", Target::Column0, true},
        AcceptanceCase{"EmptyColumnTakesKing", {{"", "Kc"}}, "Kc", Target::Column0, true},
        AcceptanceCase{"EmptyFoundationTakesAce", {{"Ad"}}, "Ad", Target::Foundation0, true},
        AcceptanceCase{"EmptyFoundationRefusesTwo", {{"2d"}}, "2d", Target::Foundation0, false},
        AcceptanceCase{
            "FoundationSameSuitNext", {{"3h"}, {"Ah 2h"}}, "3h", Target::Foundation0, true},
        AcceptanceCase{"FoundationNotOnTopOfItsPile",
                       {{"3h 2s"}, {"Ah 2h"}},
                       "3h",
                       Target::Foundation0,
                       false},
        AcceptanceCase{
            "FoundationOtherSuit", {{"3d"}, {"Ah 2h"}}, "3d", Target::Foundation0, false},
        AcceptanceCase{
            "FoundationSkipsARank", {{"4h"}, {"Ah 2h"}}, "4h", Target::Foundation0, false},
        AcceptanceCase{
            "FoundationFromWasteTop", {{}, {"Ah 2h"}, "", "3h"}, "3h", Target::Foundation0, true},
        AcceptanceCase{"StockRefusesAll", {{"Ks"}}, "Ks", Target::Stock, false},
        AcceptanceCase{"EmptyWasteRefusesAll", {{"As"}}, "As", Target::Waste, false},
        AcceptanceCase{
            "WasteRefusesEvenAMatch", {{"4s"}, {}, "", "5h"}, "4s", Target::Waste, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule differs by pile: in a column a face-up card may move with others on top of it, in the
// waste only the top card may, and a stock card can be drawn but not moved.
TEST(SolitaireMovable, DependsOnPileSideAndUse) {
    SolitaireGame game = Make({{"#9c 8d 7s"}, {"As"}, "#Kd", "2c 3c 4c"});
    const auto& b = game.Board();
    EXPECT_FALSE(b.IsMoveable(CardOf(game, "9c"))) << "face down";
    EXPECT_TRUE(b.IsMoveable(CardOf(game, "8d"))) << "face-up card under others in a column";
    EXPECT_TRUE(b.IsMoveable(CardOf(game, "As"))) << "foundation cards can come back";
    EXPECT_TRUE(b.IsMoveable(CardOf(game, "4c"))) << "waste top";
    EXPECT_FALSE(b.IsMoveable(CardOf(game, "3c"))) << "waste below the top";
    EXPECT_FALSE(b.IsMoveable(CardOf(game, "Kd"))) << "stock card";
    EXPECT_TRUE(b.IsDrawable(CardOf(game, "Kd")));
    game.Board().Card(CardOf(game, "8d")).isUsable = false;
    EXPECT_FALSE(b.IsMoveable(CardOf(game, "8d"))) << "unusable";
}

TEST(SolitairePileQueries, RunsAndNeighbours) {
    SolitaireGame game = Make({{"#9c #Jh 8d 7s 6h", "#Qc", ""}});
    const auto& b = game.Board();
    const int column = b.TableauPiles()[0];
    const int c8 = CardOf(game, "8d"), c7 = CardOf(game, "7s"), c6 = CardOf(game, "6h");
    // The two queries return opposite orders: GetMovableStack starts at the top card and works
    // down to the last face-up one, while GetCardsBelow starts at the given card and runs towards
    // the top.
    EXPECT_EQ(b.GetMovableStack(column), (std::vector<int>{c6, c7, c8}));
    EXPECT_EQ(b.GetCardsBelow(column, c7), (std::vector<int>{c7, c6}));
    EXPECT_TRUE(b.GetCardsBelow(column, CardOf(game, "Qc")).empty());
    // Only the card directly underneath matters. The 8d lies on the face-down Jh, but the 7s lies
    // on the face-up 8d, so the face-down cards deeper in the column do not count for it.
    EXPECT_TRUE(b.HasFaceDownCardBeneath(column, c8));
    EXPECT_FALSE(b.HasFaceDownCardBeneath(column, c7));
    EXPECT_FALSE(b.HasFaceDownCardBeneath(column, CardOf(game, "9c"))) << "bottom card";
    EXPECT_TRUE(b.GetMovableStack(b.TableauPiles()[1]).empty()) << "face-down top";
    EXPECT_EQ(b.GetTopFaceUpCard(b.TableauPiles()[1]), -1);
    // Taking the run of three away still leaves the 9c and the Jh. The next line shows that a
    // column which is already empty does not count as being emptied.
    EXPECT_FALSE(b.WouldBeEmptyAfterMoving(column, b.GetMovableStack(column)));
    EXPECT_FALSE(b.WouldBeEmptyAfterMoving(b.TableauPiles()[2], {}));
}

TEST(SolitaireLayout, WaterfallGapsFollowTheFaceAbove) {
    SolitaireGame game = Make({{"#Kc #Qd #Js Th 9s"}});
    SolitaireBoard& b = game.Board();
    const int column = b.TableauPiles()[0];
    b.SetPilePosition(column, {1.0f, 2.0f, 0.0f});
    // A face-down card leaves a gap of 0.08 below it and a face-up one 0.29. Three face-down cards
    // put the Th at 0.24, and the face-up Th puts the 9s at 0.24 + 0.29 = 0.53.
    const float expected[] = {0.0f, 0.08f, 0.16f, 0.24f, 0.53f};
    for (int i = 0; i < 5; ++i) {
        const auto position = b.Card(b.Pile(column).cards[i]).position;
        EXPECT_NEAR(2.0f - position.y, expected[i], 1e-5f) << "card " << i;
        EXPECT_FLOAT_EQ(position.x, 1.0f);
    }
}

TEST(SolitaireLayout, TopThreeFansTheLastThree) {
    SolitaireGame game = Make({{}, {}, "", "As 2s 3s 4s 5s"});
    SolitaireBoard& b = game.Board();
    const int waste = b.WastePile();
    auto offsets = [&] {
        std::vector<float> x;
        for (int card : b.Pile(waste).cards) x.push_back(b.Card(card).position.x);
        return x;
    };
    // Positions are set as cards arrive, so older cards keep the place they had.
    const auto five = offsets();
    EXPECT_NEAR(five[2], 0.0f, 1e-6f);
    EXPECT_NEAR(five[3], 0.2f, 1e-6f);
    EXPECT_NEAR(five[4], 0.4f, 1e-6f);
    // Removing the top card has to spread the new last three again: the 3s goes from 0 to 0.2 and
    // the 4s from 0.2 to 0.4.
    b.RemoveCard(waste, b.GetTopCard(waste));
    const auto four = offsets();
    EXPECT_NEAR(four[1], 0.0f, 1e-6f);
    EXPECT_NEAR(four[2], 0.2f, 1e-6f);
    EXPECT_NEAR(four[3], 0.4f, 1e-6f);
    for (std::size_t i = 1; i < four.size(); ++i)
        EXPECT_LT(b.Card(b.Pile(waste).cards[i]).position.z,
                  b.Card(b.Pile(waste).cards[i - 1]).position.z)
            << "each card is nearer the viewer than the one under it";
}

TEST(SolitaireLayout, PositionsByArrangement) {
    using P = PileLayout;
    const Engine::Vector3 origin{0, 0, 0};
    // The two numbers are the card's index and the pile's size. The last argument is empty because
    // no card above is given, which suits the first Waterfall card: it sits exactly at the pile's
    // origin.
    EXPECT_EQ(P::CalculateCardPosition(CardArrangement::Stack, origin, 2, 3, std::nullopt),
              (Engine::Vector3{0.006f, 0.006f, 0.0f}));
    EXPECT_EQ(P::CalculateCardPosition(CardArrangement::TopThree, origin, 0, 5, std::nullopt).x,
              0.0f);
    EXPECT_EQ(P::CalculateCardPosition(CardArrangement::Waterfall, origin, 0, 1, std::nullopt),
              origin);
}

}  // namespace
}  // namespace Velmora::Solitaire
