// Raises per second on the process-wide bus, looked up and raised in one
// expression as every raiser does.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/core/events/event_manager.hpp"

namespace Velmora {
namespace {

// Counts its calls so that each handler has a visible effect; with an empty body there would be
// little to measure.
struct Listener {
    int calls = 0;
    void OnFlag(bool accept) { calls += accept ? 1 : 0; }
    void OnRaised() { ++calls; }
};

void RaiseWithFlag(benchmark::State& state) {
    // Sized once before subscribing, because the bus is given the address of each element and
    // growing the vector would move them.
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (Listener& listener : listeners) {
        EventManager::Get<GameEvent::ToggleInputs>().Subscribe(&listener, &Listener::OnFlag);
    }
    for (auto _ : state) {
        EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    }
    // The bus outlives this function but the listeners do not, so each must be removed before the
    // vector is destroyed.
    for (Listener& listener : listeners) {
        EventManager::Get<GameEvent::ToggleInputs>().Unsubscribe(&listener, &Listener::OnFlag);
    }
    benchmark::DoNotOptimize(listeners.data());
    // An item is one raise, not one handler call: with Arg(100) each item covers 100 calls.
    state.SetItemsProcessed(state.iterations());
}

void RaiseWithoutPayload(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (Listener& listener : listeners) {
        EventManager::Get<GameEvent::OnEndGame>().Subscribe(&listener, &Listener::OnRaised);
    }
    for (auto _ : state) {
        EventManager::Get<GameEvent::OnEndGame>().Invoke();
    }
    for (Listener& listener : listeners) {
        EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(&listener, &Listener::OnRaised);
    }
    benchmark::DoNotOptimize(listeners.data());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(RaiseWithFlag)->Arg(1)->Arg(10)->Arg(100);
// Arg(0) gives the base cost of a lookup and raise with no listener added here.
BENCHMARK(RaiseWithoutPayload)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
}  // namespace Velmora
