// Solitaire hot paths: the hint search and the blocked-game detection, on the worst
// positions a sweep of dealt and greedily played games reaches.
#include <benchmark/benchmark.h>

#include <optional>

#include "client/games/solitaire/model/move_checks.hpp"
#include "client/games/solitaire/model/solitaire_game.hpp"
#include "engine/random/random_generator.hpp"

namespace {

using namespace Velmora::Solitaire;

constexpr int kSeeds = 3000;
constexpr int kStepsPerGame = 300;

int FaceUpTableauCards(const SolitaireBoard& board) {
    int count = 0;
    for (int column : board.TableauPiles())
        for (int card : board.Pile(column).cards) count += board.Card(card).isFaceUp ? 1 : 0;
    return count;
}

int DrawPileCards(const SolitaireBoard& board) {
    return static_cast<int>(board.Pile(board.StockPile()).cards.size() +
                            board.Pile(board.WastePile()).cards.size());
}

// Cards a player could move right now: face-up column cards and the waste's top card
// that have a destination.
int CandidateMoves(const SolitaireGame& game) {
    const SolitaireBoard& board = game.Board();
    int count = 0;
    auto consider = [&](int card) {
        if (board.IsMoveable(card) && game.FindValidMove(card) >= 0) ++count;
    };
    for (int column : board.TableauPiles())
        for (int card : board.Pile(column).cards) consider(card);
    const int wasteTop = board.GetTopCard(board.WastePile());
    if (wasteTop >= 0) consider(wasteTop);
    return count;
}

// The search walks every column card before it falls back to the waste and the stock.
bool HintFallsThrough(const SolitaireGame& game, const std::optional<Hint>& hint) {
    if (!hint) return true;
    const SolitaireBoard& board = game.Board();
    return board.Card(hint->card).pile == board.StockPile() ||
           board.Card(hint->card).pile == board.WastePile();
}

struct Layouts {
    // Most face-up column cards while the hint still falls through to the draw piles.
    SolitaireGame slowHint;
    int slowHintFaceUp = -1;
    // A blocked position with the most cards left in the draw piles and face up.
    SolitaireGame blocked;
    int blockedWeight = -1;
    bool blockedFound = false;
    // The most movable cards with a destination.
    SolitaireGame busy;
    int busyMoves = -1;
};

void Consider(Layouts& layouts, const SolitaireGame& game) {
    const SolitaireBoard& board = game.Board();
    const std::optional<Hint> hint = game.FindHint();
    const int faceUp = FaceUpTableauCards(board);
    if (HintFallsThrough(game, hint) && faceUp > layouts.slowHintFaceUp) {
        layouts.slowHint = game;
        layouts.slowHintFaceUp = faceUp;
    }
    if (!HasMeaningfulMove(board)) {
        const int weight = DrawPileCards(board) + faceUp;
        if (weight > layouts.blockedWeight) {
            layouts.blocked = game;
            layouts.blockedWeight = weight;
            layouts.blockedFound = true;
        }
    }
    const int moves = CandidateMoves(game);
    if (moves > layouts.busyMoves) {
        layouts.busy = game;
        layouts.busyMoves = moves;
    }
}

// Plays the hint until the game blocks, stalls or runs out of steps.
void PlayGreedily(Layouts& layouts, int seed) {
    SolitaireGame game;
    game.CreateFullDeck();
    Velmora::Engine::RandomGenerator random(seed);
    game.Deal(&random);
    for (int step = 0; step < kStepsPerGame; ++step) {
        Consider(layouts, game);
        if (game.NoMoreMoves() || game.IsWinning() || game.HasEnded()) break;
        const std::optional<Hint> hint = game.FindHint();
        bool acted = false;
        if (!hint) {
            acted = game.RefillCount() < 3 && game.Refill();
        } else if (game.Board().Card(hint->card).pile == game.Board().StockPile()) {
            acted = game.DrawCard();
        } else {
            acted = game.MoveCard(hint->card, hint->pile);
        }
        game.Board().TakeEvents();
        if (!acted) break;
    }
}

const Layouts& Sweep() {
    static const Layouts layouts = [] {
        Layouts found;
        for (int seed = 1; seed <= kSeeds; ++seed) PlayGreedily(found, seed);
        found.slowHint.Board().TakeEvents();
        found.blocked.Board().TakeEvents();
        found.busy.Board().TakeEvents();
        return found;
    }();
    return layouts;
}

void Describe(benchmark::State& state, const SolitaireGame& game) {
    const SolitaireBoard& board = game.Board();
    state.counters["face_up"] = FaceUpTableauCards(board);
    state.counters["draw_piles"] = DrawPileCards(board);
    state.counters["candidates"] = CandidateMoves(game);
    state.counters["blocked"] = HasMeaningfulMove(board) ? 0 : 1;
}

void BM_FindHintFallingThrough(benchmark::State& state) {
    const SolitaireGame& game = Sweep().slowHint;
    for (auto _ : state) benchmark::DoNotOptimize(game.FindHint());
    Describe(state, game);
}
BENCHMARK(BM_FindHintFallingThrough)->Unit(benchmark::kNanosecond);

void BM_FindHintManyCandidates(benchmark::State& state) {
    const SolitaireGame& game = Sweep().busy;
    for (auto _ : state) benchmark::DoNotOptimize(game.FindHint());
    Describe(state, game);
}
BENCHMARK(BM_FindHintManyCandidates)->Unit(benchmark::kNanosecond);

// The charged hint as the button runs it; the events it records are taken each time.
void BM_ShowHintFallingThrough(benchmark::State& state) {
    SolitaireGame game = Sweep().slowHint;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.ShowHint());
        benchmark::DoNotOptimize(game.Board().TakeEvents());
    }
    Describe(state, game);
}
BENCHMARK(BM_ShowHintFallingThrough)->Unit(benchmark::kNanosecond);

void BM_HasMeaningfulMoveBlocked(benchmark::State& state) {
    const Layouts& layouts = Sweep();
    if (!layouts.blockedFound) {
        state.SkipWithError("no blocked position in the sweep");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(HasMeaningfulMove(layouts.blocked.Board()));
    Describe(state, layouts.blocked);
}
BENCHMARK(BM_HasMeaningfulMoveBlocked)->Unit(benchmark::kNanosecond);

void BM_HasMeaningfulMoveManyCandidates(benchmark::State& state) {
    const SolitaireGame& game = Sweep().busy;
    for (auto _ : state) benchmark::DoNotOptimize(HasMeaningfulMove(game.Board()));
    Describe(state, game);
}
BENCHMARK(BM_HasMeaningfulMoveManyCandidates)->Unit(benchmark::kNanosecond);

// The same blocked position through the checks that never stop early.
void BM_MoveChecksEvaluateBlocked(benchmark::State& state) {
    const Layouts& layouts = Sweep();
    if (!layouts.blockedFound) {
        state.SkipWithError("no blocked position in the sweep");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(MoveChecks::Evaluate(layouts.blocked.Board()));
    Describe(state, layouts.blocked);
}
BENCHMARK(BM_MoveChecksEvaluateBlocked)->Unit(benchmark::kNanosecond);

}  // namespace
