/*
 * Measures the per-frame cost of many running tweens, alone and inside sequences, and the cost of
 * creating and dropping short ones. The tweens live in the shared TweenManager::Main() but write
 * through references into each benchmark's local values. Every benchmark therefore kills its
 * tweens before those locals are destroyed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"

namespace {

using namespace Velmora::Engine;

constexpr float kFrame = 1.0f / 60.0f;

// Kills every tween, then runs an update of zero length to reclaim them without advancing time.
// Call it while the animated values still exist.
void Clear() {
    TweenManager::Main().KillAll();
    TweenManager::Main().Update(0.0f, 0.0f);
}

// One frame's update of `range(0)` running value tweens (endless yoyo, so none ends).
void BM_UpdateFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Sized once and never grown, because the tweens keep references to its elements.
    std::vector<float> values(count, 0.0f);
    for (float& v : values) {
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // An untimed update first, so that any work done only on a tween's first update stays out of
    // the measurement.
    TweenManager::Main().Update(kFrame, kFrame);
    for (auto _ : state) {
        TweenManager::Main().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    Clear();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with position moves on an out-back ease, half of them on real time.
void BM_UpdateMoveTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Vector3> positions(count);
    for (int i = 0; i < count; ++i) {
        // The closures copy this pointer, so it stays valid for them after the loop step ends.
        Vector3* p = &positions[i];
        Tweens::Move([p] { return *p; }, [p](Vector3 v) { *p = v; }, {1, 2, 3}, 1.5f)
            .SetEase(Ease::OutBack)
            .SetUnscaled(i % 2 == 0)
            .SetLoops(-1, LoopType::Restart);
    }
    TweenManager::Main().Update(kFrame, kFrame);
    for (auto _ : state) {
        // Scaled and real time get the same step, so both halves advance equally.
        TweenManager::Main().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    Clear();
}
BENCHMARK(BM_UpdateMoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 looping sequences of ten steps each: 10,000 tweens inside sequences.
void BM_UpdateSequences(benchmark::State& state) {
    const int sequences = static_cast<int>(state.range(0));
    std::vector<float> values(sequences * 10, 0.0f);
    for (int s = 0; s < sequences; ++s) {
        Sequence seq = Tweens::NewSequence();
        for (int k = 0; k < 10; ++k) {
            // Each step has its own float: sequence 3, step 4 drives element 34.
            float* v = &values[s * 10 + k];
            TweenHandle step = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f);
            // Even steps are appended and odd ones join the step before, giving five pairs in a
            // row instead of ten single steps.
            if (k % 2 == 0) {
                seq.Append(step);
            } else {
                seq.Join(step);
            }
        }
        seq.AppendCallback([] {});
        seq.SetLoops(-1);
    }
    TweenManager::Main().Update(kFrame, kFrame);
    for (auto _ : state) {
        TweenManager::Main().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts the inner tweens, not the sequences: 1,000 * 10 per update.
    state.SetItemsProcessed(state.iterations() * sequences * 10);
    Clear();
}
BENCHMARK(BM_UpdateSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Creating a tween and reclaiming it: the cost of a short-lived pop or fade.
void BM_CreateAndReclaim(benchmark::State& state) {
    float value = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            Tweens::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 0.3f);
        }
        // The tweens would last 0.3 seconds but are killed at once, and the update that reclaims
        // them is timed as well. No tween outlives its iteration, so no final Clear is needed.
        TweenManager::Main().KillAll();
        TweenManager::Main().Update(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndReclaim);

}  // namespace
