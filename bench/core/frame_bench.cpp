/*
 * Times the engine's frame loop on a virtual clock, first with many objects that each rotate every
 * frame, then with a hundred prefab instances created and destroyed per frame.
 */
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace Velmora::Engine;

class Spinner : public Component {
  public:
    void Update() override { GetTransform().Rotate({0, 0, 1}); }
};

// One frame with N objects, each with an updating component.
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Engine engine(std::make_unique<VirtualClock>());
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("Spinner").AddComponent<Spinner>();
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

// Instantiating a three-object prefab and destroying it at the end of the frame.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    Engine engine(std::make_unique<VirtualClock>());
    // Root and Glow carry a Spinner and Shadow does not, so each instance has three objects but
    // two updating components.
    PrefabRegistry::Register("Bubble", [](GameObject& root) {
        root.AddComponent<Spinner>();
        GameObject::Create("Glow", &root).AddComponent<Spinner>();
        GameObject::Create("Shadow", &root);
    });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) World::Destroy(*World::Instantiate("Bubble"));
        // Inside the timed loop, so the cost of carrying out the destroys is measured too.
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    // The registry is static and outlives this engine, so the entry is removed by hand.
    PrefabRegistry::Clear();
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
