/*
 * Plays whole solitaire games with the bot planner and checks that its choices are legal and that
 * play ends. PlayOut deals from a seed, then repeats choose, apply and record until the planner
 * waits, the game is won or no moves remain.
 */
#include <gtest/gtest.h>

#include "client/games/solitaire/model/bot_planner.hpp"
#include "engine/random/random_generator.hpp"

namespace Velmora::Solitaire {
namespace {

struct Outcome {
    bool won = false;
    bool blocked = false;
    int actions = 0;
};

// The planner's choices applied straight to the model, as the scene would apply them.
Outcome PlayOut(int seed) {
    Engine::RandomGenerator random(seed);
    SolitaireGame game;
    game.CreateFullDeck();
    game.Deal(&random);
    BotPlanner planner;
    Outcome outcome;
    // The cap turns an endless cycle into a failed test instead of a hang; a game that stops by
    // itself leaves the count below 2000.
    for (; outcome.actions < 2000; ++outcome.actions) {
        const BotAction action = planner.Choose(game);
        bool done = false;
        switch (action.kind) {
            case BotAction::Kind::Wait:
                // A break here leaves only the switch, so the flag carries the stop out to the
                // loop.
                done = true;
                break;
            case BotAction::Kind::Draw:
                EXPECT_TRUE(game.DrawCard());
                break;
            case BotAction::Kind::Refill:
                EXPECT_TRUE(game.Refill());
                break;
            case BotAction::Kind::Move:
                // Asked before the move, because moving the card changes the board the question is
                // about.
                EXPECT_TRUE(game.Board().CanAddCard(action.pile, action.card)) << "seed " << seed;
                EXPECT_TRUE(game.MoveCard(action.card, action.pile)) << "seed " << seed;
                break;
        }
        planner.Record(action);
        if (done || game.IsWinning() || game.NoMoreMoves()) break;
    }
    // RunFinish is reached only for a winning game, and it must succeed for the win to count.
    outcome.won = game.IsWinning() && game.RunFinish();
    outcome.blocked = game.NoMoreMoves();
    EXPECT_TRUE(game.Board().IsConsistent());
    return outcome;
}

TEST(SolitaireBotPlanner, EveryChoiceIsLegalAndEveryGameComesToAnEnd) {
    int won = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        const Outcome outcome = PlayOut(seed);
        EXPECT_LT(outcome.actions, 2000) << "seed " << seed << " never settles";
        won += outcome.won;
    }
    EXPECT_GT(won, 0) << "a greedy player wins some deals";
}

TEST(SolitaireBotPlanner, WaitsUntilTheDealIsReady) {
    SolitaireGame game;
    game.CreateFullDeck();
    // The deal is begun but never ended, so the game isn't ready yet.
    game.BeginDeal();
    BotPlanner planner;
    EXPECT_EQ(planner.Choose(game).kind, BotAction::Kind::Wait);
}

}  // namespace
}  // namespace Velmora::Solitaire
