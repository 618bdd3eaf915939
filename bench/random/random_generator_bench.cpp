/*
 * Measures the cost of single integer and float draws, from a local generator and from the
 * process-wide one, and of a full deck shuffle. Fixed seeds make the drawn sequences repeatable.
 */
#include <benchmark/benchmark.h>

#include <utility>

#include "engine/random/random_generator.hpp"
#include "engine/random/shared_random.hpp"

namespace {

using Velmora::Engine::RandomGenerator;
using Velmora::Engine::SharedRandom;

void BM_RangeInt(benchmark::State& state) {
    RandomGenerator generator(12345);
    for (auto _ : state) benchmark::DoNotOptimize(generator.RangeInt(0, 52));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RangeInt);

void BM_RangeFloat(benchmark::State& state) {
    RandomGenerator generator(12345);
    for (auto _ : state) benchmark::DoNotOptimize(generator.RangeFloat(-100.0f, 100.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RangeFloat);

// The process-wide generator as the games call it.
void BM_SharedRangeInt(benchmark::State& state) {
    SharedRandom::Seed(12345);
    for (auto _ : state) benchmark::DoNotOptimize(SharedRandom::RangeInt(0, 52));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedRangeInt);

void BM_SharedRangeFloat(benchmark::State& state) {
    SharedRandom::Seed(12345);
    for (auto _ : state) benchmark::DoNotOptimize(SharedRandom::RangeFloat(0.0f, 1.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedRangeFloat);

// A whole solitaire shuffle: 51 draws.
void BM_Shuffle52(benchmark::State& state) {
    RandomGenerator generator(12345);
    int deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (auto _ : state) {
        // Reseeding repeats the same 51 draws in each iteration and is part of the measured time.
        // The deck is not put back in order, so each shuffle starts from the last result.
        generator.Seed(12345);
        // Step n swaps the last open slot with one drawn from 0 to n - 1: n = 52 settles deck[51],
        // and n = 2 settles the last pair. The upper bound of RangeInt must be exclusive, or
        // deck[52] would be read.
        for (int n = 52; n >= 2; --n) {
            const int j = generator.RangeInt(0, n);
            std::swap(deck[n - 1], deck[j]);
        }
        benchmark::DoNotOptimize(deck);
    }
    // Counted in draws rather than shuffles, so the rate can be set beside that of BM_RangeInt.
    state.SetItemsProcessed(state.iterations() * 51);
}
BENCHMARK(BM_Shuffle52);

}  // namespace
