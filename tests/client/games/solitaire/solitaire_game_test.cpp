/*
 * Plays small solitaire positions through the game model and checks what each operation changes on
 * the board, which score entries and events it leaves, and when it must be refused. Most tests lay
 * out a position from card text, where the last card of a pile is its top and # marks a face-down
 * card. They then make a few calls and drain the board's events with TakeEvents, so a check sees
 * only what happened since the previous drain. Tables cover the hint search and the
 * blocked-position checks, and seeded random games cover the rest.
 */
#include <gtest/gtest.h>

#include "client/games/solitaire/model/move_checks.hpp"
#include "engine/random/random_generator.hpp"
#include "tests/client/games/solitaire/board_fixture.hpp"

namespace Velmora::Solitaire {
namespace {

using Testing::Arrange;
using Testing::CardOf;
using Testing::Make;
using Testing::Scores;
using E = ScoreEntry;
using Kind = BoardEvent::Kind;

bool HasEvent(const std::vector<BoardEvent>& events, Kind kind) {
    for (const BoardEvent& e : events)
        if (e.kind == kind) return true;
    return false;
}

// The layout already puts four hearts on the foundation, yet the 5h still raises
// FirstOnFoundation, so the event does not mean that the pile was empty.
TEST(SolitaireMoves, WasteToFoundationScoresBothEntries) {
    SolitaireGame game = Make({{"#Kc"}, {"Ah 2h 3h 4h"}, "#Qs", "5h"});
    ASSERT_TRUE(game.MoveCard(CardOf(game, "5h"), game.Board().FoundationPiles()[0]));
    const auto events = game.Board().TakeEvents();
    EXPECT_EQ(Scores(events), (std::vector<E>{E::RemoveCardFromStock, E::AddCardToFoundation}));
    EXPECT_TRUE(HasEvent(events, Kind::FirstOnFoundation));
}

// Column 1 empties twice and scores RevealColumn the first time only. TakeEvents clears the list,
// so each of the three score checks belongs to exactly one move.
TEST(SolitaireMoves, RevealAndFirstEmptyingOfAColumn) {
    SolitaireGame game = Make({{"#9c 8d", "7s", "9h"}, {}, "#Qs"});
    const auto& b = game.Board();
    ASSERT_TRUE(game.MoveCard(CardOf(game, "7s"), b.TableauPiles()[0]));
    EXPECT_EQ(Scores(game.Board().TakeEvents()), (std::vector<E>{E::RevealColumn}));
    // The run 8d 7s goes to the emptied column and turns up the 9c beneath it.
    ASSERT_TRUE(game.MoveCard(CardOf(game, "8d"), b.TableauPiles()[1]));
    const auto events = game.Board().TakeEvents();
    EXPECT_EQ(Scores(events), (std::vector<E>{E::RevealCard}));
    EXPECT_TRUE(b.Card(CardOf(game, "9c")).isFaceUp);
    EXPECT_EQ(b.Pile(b.TableauPiles()[1]).cards.size(), 2u) << "the run moved together";
    // Emptying column 1 again, after it was refilled, earns nothing the second time.
    ASSERT_TRUE(game.MoveCard(CardOf(game, "8d"), b.TableauPiles()[0]));
    EXPECT_TRUE(Scores(game.Board().TakeEvents()).empty());
    EXPECT_TRUE(b.IsConsistent());
}

// The Kh is both the missing heart and the only card of its column, so one move earns three
// entries, and the vector comparison fixes their order. Taking it down and up again must not earn
// any of them a second time.
TEST(SolitaireMoves, FoundationCardsScoreOnceAndCompletionOnce) {
    SolitaireGame game = Make({{"Kh", "#Ks"}, {"Ah 2h 3h 4h 5h 6h 7h 8h 9h Th Jh Qh"}, "#2c"});
    const auto& b = game.Board();
    const int foundation = b.FoundationPiles()[0];
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Kh"), foundation));
    auto events = game.Board().TakeEvents();
    EXPECT_EQ(Scores(events),
              (std::vector<E>{E::FinishFoundation, E::AddCardToFoundation, E::RevealColumn}));
    EXPECT_TRUE(HasEvent(events, Kind::FoundationCompleted));
    // Off to a column and back: no score either way.
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Kh"), b.TableauPiles()[0]));
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Kh"), foundation));
    events = game.Board().TakeEvents();
    EXPECT_TRUE(Scores(events).empty());
    EXPECT_FALSE(HasEvent(events, Kind::FoundationCompleted));
}

// FindValidMove answers -1 when no pile takes the card, and MoveCard without a pile then fails.
// The 5s fits on the red sixes in columns 2 and 3, and the lower index wins.
TEST(SolitaireMoves, AutoMoveGoesToTheFirstFoundationThenTheFirstColumn) {
    SolitaireGame game = Make({{"5s", "9d", "6h", "6d", "As"}, {"", "Ad"}, "#Kc"});
    const auto& b = game.Board();
    EXPECT_EQ(game.FindValidMove(CardOf(game, "As")), b.FoundationPiles()[0]);
    EXPECT_EQ(game.FindValidMove(CardOf(game, "5s")), b.TableauPiles()[2]) << "first in list order";
    EXPECT_EQ(game.FindValidMove(CardOf(game, "9d")), -1);
    EXPECT_FALSE(game.MoveCard(CardOf(game, "9d"))) << "no destination: ignored";
    ASSERT_TRUE(game.MoveCard(CardOf(game, "5s")));
    EXPECT_EQ(b.Card(CardOf(game, "5s")).pile, b.TableauPiles()[2]);
}

TEST(SolitaireMoves, RefusesWhatThePileRefusesAndUnusableCards) {
    SolitaireGame game = Make({{"5h", "4s", "#Kc 4c"}, {}, "#Qs"});
    const auto& b = game.Board();
    EXPECT_FALSE(game.MoveCard(CardOf(game, "4c"), b.TableauPiles()[1]));
    EXPECT_FALSE(game.MoveCard(CardOf(game, "Kc"), b.TableauPiles()[0])) << "face down";
    EXPECT_FALSE(game.MoveCard(CardOf(game, "4c"), b.StockPile()));
    // The black 4c fits on the red 5h, so the cleared flag is the only reason left to refuse the
    // next move.
    game.Board().Card(CardOf(game, "4c")).isUsable = false;
    EXPECT_FALSE(game.MoveCard(CardOf(game, "4c"), b.TableauPiles()[0]));
    EXPECT_TRUE(b.IsConsistent());
}

// Runs the deal by hand and stops after one DealStep, without EndDeal, so dealing has begun but
// the game is not ready and has to refuse the player's actions.
TEST(SolitaireMoves, NothingMovesBeforeTheDealIsReady) {
    Engine::RandomGenerator random(3);
    SolitaireGame game;
    game.CreateFullDeck();
    game.BeginDeal();
    game.ShuffleAndStock(&random);
    game.DealStep();
    const int dealt = game.Board().GetTopCard(game.Board().TableauPiles()[0]);
    EXPECT_FALSE(game.MoveCard(dealt));
    EXPECT_FALSE(game.DrawCard());
    EXPECT_FALSE(game.BeginRefill());
    EXPECT_FALSE(game.ShowHint());
    EXPECT_EQ(game.RefillCount(), 0) << "a refill click before the deal is not counted";
}

// Draws until DrawCard returns false, reading the waste top after each draw. The game is left
// changed: in a ready game the stock is now used up, which is where the caller's next Refill
// starts.
std::vector<std::string> StockDrawSequence(SolitaireGame& game) {
    std::vector<std::string> drawn;
    const auto& b = game.Board();
    while (game.DrawCard()) {
        const int top = b.GetTopCard(b.WastePile());
        drawn.push_back(CardText(b.Card(top).suit, b.Card(top).type));
    }
    return drawn;
}

// The stock text ends with 2c, so 2c is drawn first and 9d last. Each refill must restore that
// order, or the next pass would come out reversed. Refills 1 to 3 are free, and refills 4 and 5
// add one StockPileMalus each.
TEST(SolitaireStock, RefillKeepsTheOrderAndChargesAfterTheFreeOnes) {
    SolitaireGame game = Make({{"#Kc Ks"}, {}, "#9d #3s #Jh #2c"});
    const auto& b = game.Board();
    const auto firstPass = StockDrawSequence(game);
    EXPECT_EQ(firstPass, (std::vector<std::string>{"2c", "Jh", "3s", "9d"}));
    std::vector<std::vector<E>> charges;
    for (int pass = 1; pass <= 5; ++pass) {
        ASSERT_TRUE(game.Refill()) << pass;
        for (int card : b.Pile(b.StockPile()).cards) EXPECT_FALSE(b.Card(card).isFaceUp);
        EXPECT_FALSE(b.HasCards(b.WastePile()));
        charges.push_back(Scores(game.Board().TakeEvents()));
        EXPECT_EQ(StockDrawSequence(game), firstPass) << "pass " << pass + 1;
    }
    EXPECT_EQ(charges,
              (std::vector<std::vector<E>>{{}, {}, {}, {E::StockPileMalus}, {E::StockPileMalus}}));
    EXPECT_EQ(game.RefillCount(), 5);
}

// The 5h already lies face down in the waste. Flipping each card would turn it up, so a refill has
// to set the side instead of toggling it.
TEST(SolitaireStock, RefillTurnsEveryWasteCardFaceDownEvenAStrayOne) {
    SolitaireGame game = Make({{"Ks"}, {}, "", "4h #5h 6h"});
    ASSERT_TRUE(game.Refill());
    for (int card : game.Board().Pile(game.Board().StockPile()).cards)
        EXPECT_FALSE(game.Board().Card(card).isFaceUp);
}

// BeginRefill opens a refill and RefillStep is called until it returns false; in between, draws,
// hints and another BeginRefill are refused. The whole sequence counts as one refill, however many
// steps it takes. It may also begin with a card, here the 2c, still in the stock.
TEST(SolitaireStock, NoDrawOrSecondRefillWhileARefillRuns) {
    SolitaireGame game = Make({{"Ks"}, {}, "#2c", "4h 5h"});
    ASSERT_TRUE(game.BeginRefill());
    ASSERT_TRUE(game.RefillStep());
    EXPECT_FALSE(game.BeginRefill());
    EXPECT_FALSE(game.DrawCard());
    EXPECT_FALSE(game.ShowHint());
    while (game.RefillStep()) {
    }
    EXPECT_EQ(game.RefillCount(), 1);
    EXPECT_TRUE(game.DrawCard());
}

TEST(SolitaireStock, DrawsAndRefillsNeverRunTheBlockedCheck) {
    // Nothing here can ever move, yet only a move may declare the game blocked.
    SolitaireGame game = Make({{"#Kc 2s"}, {}, "#9d"});
    ASSERT_TRUE(game.DrawCard());
    ASSERT_TRUE(game.Refill());
    EXPECT_FALSE(game.NoMoreMoves());
    EXPECT_FALSE(HasEvent(game.Board().TakeEvents(), Kind::Blocked));
}

struct HintCase {
    friend void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Testing::Layout layout;
    const char* card;  // nullptr: no hint
    int column;        // destination column, -1 for the first foundation, -2 for the waste
};

class SolitaireHints : public testing::TestWithParam<HintCase> {};

// A found hint costs one HintMalus and a failed search costs nothing, so hint and score are
// checked together. A row without a card returns early, and its column value is not used.
TEST_P(SolitaireHints, FindsTheFirstInSearchOrder) {
    const HintCase& c = GetParam();
    SolitaireGame game = Make(c.layout);
    const auto hint = game.ShowHint();
    const auto scores = Scores(game.Board().TakeEvents());
    if (!c.card) {
        EXPECT_FALSE(hint);
        EXPECT_TRUE(scores.empty()) << "no hint costs nothing";
        return;
    }
    ASSERT_TRUE(hint);
    const auto& b = game.Board();
    EXPECT_EQ(hint->card, CardOf(game, c.card));
    const int pile = c.column >= 0    ? b.TableauPiles()[c.column]
                     : c.column == -1 ? b.FoundationPiles()[0]
                                      : b.WastePile();
    EXPECT_EQ(hint->pile, pile);
    EXPECT_EQ(scores, (std::vector<E>{E::HintMalus}));
}

// Several rows offer rival hints and fix which one wins. In LastColumnFirst both black eights fit
// on the 9h, and the 8c in the last column is named. In DeepestFaceUpCardFirst the Jc is named,
// not the Th lying on it. In FoundationBeforeColumn the As could also go on the red 2d. GoogleTest
// builds the test name from the row name, so row names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SolitaireHints,
    testing::Values(HintCase{"LastColumnFirst", {{"9h", "8s", "#Kc 8c"}}, "8c", 0},
                    HintCase{"DeepestFaceUpCardFirst", {{"Qd", "#2c Jc Th", "#Kc"}}, "Jc", 0},
                    HintCase{"FoundationBeforeColumn", {{"2d", "#Kc As"}}, "As", -1},
                    HintCase{"WasteAfterColumns", {{"9h", "#Kc"}, {}, "#3c", "8s"}, "8s", 0},
                    HintCase{"DrawWhenNothingElse", {{"9h", "#Kc"}, {}, "#3c", "2s"}, "3c", -2},
                    HintCase{"NoRefillHint", {{"9h", "#Kc"}, {}, "", "2s"}, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// IsWinning turns true while the 2h is still in its column: all cards are face up and the draw
// piles are empty. The move only announces the finish; RunFinish is what brings the 2h home.
TEST(SolitaireFinish, WinPositionStartsTheFinishAfterTheMove) {
    SolitaireGame game = Make({{"2h", "Ah"}});
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Ah"), game.Board().FoundationPiles()[0]));
    EXPECT_TRUE(game.IsWinning());
    EXPECT_TRUE(HasEvent(game.Board().TakeEvents(), Kind::FinishStarted));
    EXPECT_TRUE(game.RunFinish());
    EXPECT_FALSE(game.ColumnsHaveCards());
}

// A finish from such a position cannot get stuck. In a proper run each card lies on one a rank
// higher, so the lowest card still out has nothing on top of it, and the card before it in its
// suit is already home.
TEST(SolitaireFinish, EveryPassMovesACardUntilAll52AreHome) {
    // Positions a finish can start from: built backwards from a won game by random moves
    // of foundation tops onto columns that accept them, so every column is a proper run.
    for (int seed = 1; seed <= 200; ++seed) {
        Engine::RandomGenerator random(seed);
        SolitaireGame game;
        game.CreateFullDeck();
        SolitaireBoard& b = game.Board();
        for (int card = 0; card < b.CardCount(); ++card)
            b.AddCard(b.FoundationPiles()[static_cast<int>(b.Card(card).suit)], card);
        // RangeInt leaves out its upper bound, as the index draws below require, so this gives 1
        // to 51 tries. A try that meets an empty foundation or a column that refuses the card
        // still counts.
        const int backMoves = random.RangeInt(1, 52);
        for (int m = 0; m < backMoves; ++m) {
            const int top = b.GetTopCard(b.FoundationPiles()[random.RangeInt(0, 4)]);
            if (top < 0) continue;
            const int column = b.TableauPiles()[random.RangeInt(0, 7)];
            if (b.CanAddCard(column, top)) b.AddCard(column, top);
        }
        game.EndDeal();
        game.StartFinish();
        while (game.ColumnsHaveCards()) {
            bool moved = false;
            // The call stands left of || so that it runs for each column. With moved on the left,
            // the short circuit would skip the remaining columns after the first success.
            for (int column : b.TableauPiles()) moved = game.FinishMoveFromColumn(column) || moved;
            ASSERT_TRUE(moved) << "seed " << seed;
        }
        for (int foundation : b.FoundationPiles()) EXPECT_EQ(b.Pile(foundation).cards.size(), 13u);
        ASSERT_TRUE(b.IsConsistent());
    }
}

// RunFinish has to give up after a pass without a move, or it would loop for ever. The second
// position has two aces that would fit, so there the freeze by EndGame is what stops them.
TEST(SolitaireFinish, APassThatMovesNothingStopsIt) {
    SolitaireGame game = Make({{"3h", "2s"}});  // a short deck: the 3h can never go home
    EXPECT_FALSE(game.RunFinish());
    game.ResetGame();
    Arrange(game, {{"Ah", "As"}});
    game.EndGame();  // cards frozen by the end of the match
    EXPECT_FALSE(game.RunFinish());
    EXPECT_TRUE(game.ColumnsHaveCards());
}

struct BlockedCase {
    friend void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Testing::Layout layout;
    MoveChecks expected;
};

class SolitaireBlockedChecks : public testing::TestWithParam<BlockedCase> {};

TEST_P(SolitaireBlockedChecks, OnlyTheNamedCheckHolds) {
    const BlockedCase& c = GetParam();
    SolitaireGame game = Make(c.layout);
    const MoveChecks checks = MoveChecks::Evaluate(game.Board());
    EXPECT_EQ(checks.canMoveToFoundation, c.expected.canMoveToFoundation);
    EXPECT_EQ(checks.canMoveFromDrawPile, c.expected.canMoveFromDrawPile);
    EXPECT_EQ(checks.canRevealCard, c.expected.canRevealCard);
    EXPECT_EQ(checks.canMoveToEmptyTableau, c.expected.canMoveToEmptyTableau);
    EXPECT_EQ(checks.canManeuverInTableau, c.expected.canManeuverInTableau);
    EXPECT_EQ(checks.canCreateEmpty, c.expected.canCreateEmpty);
    EXPECT_EQ(HasMeaningfulMove(game.Board()), c.expected.Any());
}

// A pointer to member lets a table row name the flag it expects. This and Checks both rely on a
// new MoveChecks having its flags false.
MoveChecks Only(bool MoveChecks::*check) {
    MoveChecks checks;
    checks.*check = true;
    return checks;
}

MoveChecks Checks(std::initializer_list<bool MoveChecks::*> holding) {
    MoveChecks checks;
    for (auto check : holding) checks.*check = true;
    return checks;
}

// Face-down blockers fill the other columns: their tops take only cards no fixture offers.
std::vector<std::string> With(std::vector<std::string> columns) {
    // The red kings would take a black queen, the black queens a red jack and the black jacks a
    // red ten, while the fixtures using With hold nothing above a nine. An empty column counts as
    // a move of its own, as the EmptyColumn rows show, so none may be left by accident.
    static const char* kBlockers[] = {"#Kh", "#Kd", "#Qc", "#Qs", "#Jc", "#Js", "#Kh"};
    for (int i = 0; columns.size() < 7; ++i) columns.push_back(kBlockers[i]);
    return columns;
}

using M = MoveChecks;

// Cards below the top of the stock count as well. In AceDeepInTheStock the As lies under the 9c
// and an empty foundation waits for it; in FromTheDrawPiles the 4s lies under the 9c and the red
// 5d would take it. In NothingLeft the 5d needs a black six, the 2s a red three and the 9c a red
// ten, and the position has none of them.
INSTANTIATE_TEST_SUITE_P(
    Table, SolitaireBlockedChecks,
    testing::Values(
        BlockedCase{"FoundationFromAColumn", {With({"#9h As"})}, Only(&M::canMoveToFoundation)},
        BlockedCase{
            "AceDeepInTheStock", {With({"#9h 5d"}), {}, "#As #9c"}, Only(&M::canMoveToFoundation)},
        BlockedCase{
            "FromTheDrawPiles", {With({"#9h 5d"}), {}, "#4s #9c"}, Only(&M::canMoveFromDrawPile)},
        BlockedCase{"RevealACard", {With({"#9h 5d", "#8h 4s"})}, Only(&M::canRevealCard)},
        // An empty column always gives a second check too: the run that could fill it,
        // or the draw card it would take.
        BlockedCase{"EmptyColumnAndARun",
                    {With({"", "8h"})},
                    Checks({&M::canMoveToEmptyTableau, &M::canManeuverInTableau})},
        BlockedCase{"EmptyColumnAndTheStock",
                    {With({""}), {}, "#9c"},
                    Checks({&M::canMoveToEmptyTableau, &M::canMoveFromDrawPile})},
        BlockedCase{"ManeuverARun", {With({"6d", "5s 4h"})}, Only(&M::canManeuverInTableau)},
        BlockedCase{"EmptyAColumnThenUseIt", {With({"6d", "5s", "8h"})}, Only(&M::canCreateEmpty)},
        BlockedCase{"NothingLeft", {With({"#9h 5d", "#8h 2s"}), {}, "#9c"}, MoveChecks{}}),
    [](const auto& info) { return std::string(info.param.name); });

// Moving the 5s onto the 6d turns up the 8h, which finds no black nine in a column, and the 9c in
// the stock finds no red ten. The blocked state then switches drawing off although a card is left.
TEST(SolitaireBlocked, DeclaredAfterAMoveThatLeavesNothing) {
    SolitaireGame game = Make({With({"#9h 6d", "#8h 5s"}), {}, "#9c"});
    ASSERT_TRUE(game.MoveCard(CardOf(game, "5s"), game.Board().TableauPiles()[0]));
    EXPECT_TRUE(game.NoMoreMoves());
    EXPECT_FALSE(game.IsDrawAllowed());
    EXPECT_FALSE(game.DrawCard());
    EXPECT_TRUE(HasEvent(game.Board().TakeEvents(), Kind::Blocked));
}

TEST(SolitaireBlocked, AStockCardUnderTheTopDoesNotCountForANonEmptyFoundation) {
    // Drawing would free the 2h for its foundation, yet the position counts as blocked.
    SolitaireGame game = Make({With({"#9h 5d", "#8h 2s"}), {"Ah"}, "#2h #9c"});
    EXPECT_FALSE(HasMeaningfulMove(game.Board()));
}

TEST(SolitaireEnd, FrozenCardsNoDragNoAutoMoveNoDrawNoRefill) {
    SolitaireGame game = Make({{"5h", "4s"}, {}, "#2c", "Ah"});
    game.EndGame();
    const auto& b = game.Board();
    EXPECT_FALSE(b.IsMoveable(CardOf(game, "4s")));
    EXPECT_FALSE(game.MoveCard(CardOf(game, "4s"), b.TableauPiles()[0]));
    EXPECT_FALSE(game.MoveCard(CardOf(game, "Ah")));
    EXPECT_FALSE(game.DrawCard());
    EXPECT_FALSE(game.BeginRefill());
    EXPECT_FALSE(game.ShowHint());
}

// The game is won and ended first, so that ResetGame has set flags to clear. Afterwards drawing is
// allowed while the game is not ready: the two are separate states.
TEST(SolitaireReset, ClearsEveryPerGameFlag) {
    SolitaireGame game = Make({{"Ks", "2h", "Ah"}, {}, "", ""});
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Ah"), game.Board().FoundationPiles()[0]));
    ASSERT_TRUE(game.IsWinning());
    game.EndGame();
    game.ResetGame();
    EXPECT_FALSE(game.IsWinning());
    EXPECT_FALSE(game.NoMoreMoves());
    EXPECT_FALSE(game.HasEnded());
    EXPECT_FALSE(game.IsReady());
    EXPECT_TRUE(game.IsDrawAllowed());
    EXPECT_EQ(game.RefillCount(), 0);
    for (int pile = 0; pile < game.Board().PileCount(); ++pile) {
        EXPECT_FALSE(game.Board().Pile(pile).columnChecked);
        EXPECT_FALSE(game.Board().Pile(pile).foundationChecked);
    }
    // The same column emptied again scores again in the new game.
    Arrange(game, {{"Ks", "Qh"}, {}, "#2c"});
    ASSERT_TRUE(game.MoveCard(CardOf(game, "Qh"), game.Board().TableauPiles()[0]));
    EXPECT_EQ(Scores(game.Board().TakeEvents()), (std::vector<E>{E::RevealColumn}));
}

// Random legal operations: the board stays consistent and the same seed gives the same log.
std::vector<BoardEvent> PlayRandomly(int seed, bool& consistent) {
    Engine::RandomGenerator deal(seed);
    Engine::RandomGenerator choices(seed * 31 + 7);
    SolitaireGame game;
    game.CreateFullDeck();
    game.Deal(&deal);
    std::vector<BoardEvent> log = game.Board().TakeEvents();
    consistent = true;
    for (int step = 0; step < 400 && !game.IsWinning() && !game.NoMoreMoves(); ++step) {
        const int action = choices.RangeInt(0, 10);
        const SolitaireBoard& b = game.Board();
        if (action == 0) {
            // Used for its short circuit: Refill runs only when no card could be drawn.
            game.DrawCard() || game.Refill();
        } else if (action == 1) {
            game.ShowHint();
        } else {
            const int card = choices.RangeInt(0, b.CardCount());
            // The value -1 is no pile, so the next line tests for it first and passes it to
            // MoveCard without asking CanAddCard.
            const int pile = choices.RangeInt(-1, b.PileCount());
            if (pile < 0 || b.CanAddCard(pile, card)) game.MoveCard(card, pile);
        }
        consistent = consistent && game.Board().IsConsistent();
        const auto events = game.Board().TakeEvents();
        log.insert(log.end(), events.begin(), events.end());
    }
    return log;
}

TEST(SolitaireFuzz, RandomPlayKeepsEveryCardInOnePileAndIsReproducible) {
    for (int seed = 1; seed <= 30; ++seed) {
        bool consistentA = false, consistentB = false;
        const auto a = PlayRandomly(seed, consistentA);
        const auto b = PlayRandomly(seed, consistentB);
        EXPECT_TRUE(consistentA) << "seed " << seed;
        EXPECT_EQ(a, b) << "seed " << seed;
    }
}

}  // namespace
}  // namespace Velmora::Solitaire
