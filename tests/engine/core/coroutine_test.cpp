/*
 * Pins down how long a coroutine started by a component lives: through deactivation of its object,
 * and until the component, its object, its scene or the engine goes, or until it is stopped by
 * hand. The tests start an endless coroutine that writes into a record on the test's stack, run
 * frames and read two counters: ticks show how often it resumed, unwound shows that its frame was
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/tasks/awaitables.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

// What a ticking coroutine did; it outlives the component.
struct TickRecord {
    int ticks = 0;
    int unwound = 0;
};

// Notes when the coroutine frame unwinds.
struct UnwindMark {
    explicit UnwindMark(TickRecord& record) : record_(record) {}
    ~UnwindMark() { ++record_.unwound; }
    TickRecord& record_;
};

// The loop never returns, so the mark's destructor runs only when the frame is destroyed from
// outside. The record is held by reference and must still exist then.
Task<> Tick(TickRecord& record) {
    UnwindMark mark(record);
    for (;;) {
        co_await NextFrame();
        ++record.ticks;
    }
}

// Starts one ticking coroutine when it starts.
class Ticker : public Component {
  public:
    explicit Ticker(TickRecord& record) : record_(record) {}
    void Start() override { StartCoroutine(Tick(record_)); }

  private:
    TickRecord& record_;
};

class CoroutineTest : public ::testing::Test, public EngineFixture {};

TEST_F(CoroutineTest, OwnedCoroutineSurvivesDeactivationButEndsWhenItsOwnerIsDestroyed) {
    TickRecord record;
    GameObject& object = GameObject::Create("Owner");
    object.AddComponent<Ticker>(record);
    RunFrames(4);
    // The coroutine starts in the first frame and waits there for the next one, so four frames
    // give three ticks.
    EXPECT_EQ(record.ticks, 3);

    object.SetActive(false);
    RunFrames(2);
    EXPECT_EQ(record.ticks, 5) << "deactivation alone stops nothing";

    World::Destroy(object);
    RunFrames(1);
    EXPECT_EQ(record.ticks, 6) << "it runs until the end of the frame of the destroy";
    RunFrames(3);
    EXPECT_EQ(record.ticks, 6);
    EXPECT_EQ(record.unwound, 1) << "its frame unwound";
}

TEST_F(CoroutineTest, DestroyingOnlyTheComponentStopsItsCoroutines) {
    TickRecord record;
    auto& ticker = GameObject::Create("Owner").AddComponent<Ticker>(record);
    RunFrames(2);
    World::Destroy(ticker);
    RunFrames(3);
    // One tick comes from the two frames before the destroy and one from the frame in which it
    // takes effect.
    EXPECT_EQ(record.ticks, 2);
    EXPECT_EQ(record.unwound, 1);
}

TEST_F(CoroutineTest, SceneUnloadStopsTheCoroutinesOfItsComponents) {
    TickRecord record;
    SceneRegistry::Register("Game", [&record](Scene&) {
        GameObject::Create("Controller").AddComponent<Ticker>(record);
    });
    SceneLoad load = SceneManager::LoadAsync("Game");
    RunFrames(3);
    EXPECT_GT(record.ticks, 0);
    SceneManager::UnloadAsync(load);
    RunFrames(3);
    // The unload gets three frames to finish before the count is taken; three more must then add
    // nothing.
    int after = record.ticks;
    RunFrames(3);
    EXPECT_EQ(record.ticks, after);
    EXPECT_EQ(record.unwound, 1);
}

TEST_F(CoroutineTest, StopAllCoroutinesStopsOnlyWhatRanBefore) {
    TickRecord first;
    TickRecord second;
    auto& owner = GameObject::Create("Owner").AddComponent<Probe>(journal, "owner");
    owner.StartCoroutine(Tick(first));
    RunFrames(2);
    owner.StopAllCoroutines();
    owner.StartCoroutine(Tick(second));
    RunFrames(2);
    // Started between frames rather than in Start, so both frames tick.
    EXPECT_EQ(first.ticks, 2);
    EXPECT_EQ(first.unwound, 1);
    EXPECT_EQ(second.ticks, 2);
    EXPECT_EQ(second.unwound, 0);
    // End the second one while its record is alive; the engine's teardown comes later.
    owner.StopAllCoroutines();
    EXPECT_EQ(second.unwound, 1);
}

TEST_F(CoroutineTest, EngineShutdownUnwindsOwnedCoroutines) {
    TickRecord record;
    GameObject::Create("Owner").AddComponent<Ticker>(record);
    RunFrames(2);
    // Shut down inside the body, while the record still exists; the fixture is destroyed only
    // after the body's locals.
    engine.reset();
    EXPECT_EQ(record.unwound, 1);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
