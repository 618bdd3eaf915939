/*
 * Measures what the coroutine scheduler costs per frame, per chain of awaited tasks and per
 * completed reply. The benchmarks play the engine's part by hand: they begin a frame with a
 * made-up time and then run the waiters. All of them share Scheduler::Main(), so each clears it
 * before starting.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task_completion_source.hpp"

namespace Velmora::Engine {
namespace {

// Holds the flag by reference, so the caller's variable must outlive the coroutine.
Task<> LoopEveryFrame(const bool& running) {
    while (running) co_await NextFrame();
}

Task<int> Leaf(int value) {
    co_await NextFrame();
    co_return value;
}

// Only the innermost Leaf waits for a frame, so one frame finishes the whole chain. Each level
// adds 1 to Leaf's 1: Nested(8) returns 9.
Task<int> Nested(int depth) {
    if (depth == 0) co_return co_await Leaf(1);
    co_return 1 + co_await Nested(depth - 1);
}

// One frame's resumption of N coroutines that each wait for the next frame again.
void ResumeWaitingCoroutines(benchmark::State& state) {
    Scheduler& scheduler = Scheduler::Main();
    scheduler.Clear();
    bool running = true;
    Lifetime owner;
    for (int64_t i = 0; i < state.range(0); ++i) scheduler.Spawn(LoopEveryFrame(running), owner);
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        // The frame number rises every time and the clock follows at 60 frames per second, so
        // frame 90 is at 1.5 seconds.
        scheduler.BeginFrame(frame / 60.0, frame / 60.0, frame);
        scheduler.RunFrameWaiters();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The flag and the owner are locals, so the loops are ended and cleared before they go out of
    // scope.
    running = false;
    scheduler.Clear();
}
BENCHMARK(ResumeWaitingCoroutines)->Arg(100)->Arg(10000);

// Start, suspend and finish a chain of awaited tasks, `depth` frames deep.
void NestedTaskChain(benchmark::State& state) {
    Scheduler& scheduler = Scheduler::Main();
    scheduler.Clear();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        Task<int> task = Nested(static_cast<int>(state.range(0)));
        ++frame;
        scheduler.BeginFrame(frame / 60.0, frame / 60.0, frame);
        scheduler.RunFrameWaiters();
        benchmark::DoNotOptimize(task.Result());
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(NestedTaskChain)->Arg(1)->Arg(8);

// A completion set and its awaiter resumed through a posted call.
void CompletionRoundTrip(benchmark::State& state) {
    Scheduler& scheduler = Scheduler::Main();
    scheduler.Clear();
    for (auto _ : state) {
        TaskCompletionSource<int> source;
        Task<int> reply = source.GetTask();
        // The value is set first; the reply is read only after the scheduler has run.
        source.SetValue(7);
        scheduler.RunFrameWaiters();
        benchmark::DoNotOptimize(reply.Result());
    }
}
BENCHMARK(CompletionRoundTrip);

}  // namespace
}  // namespace Velmora::Engine
