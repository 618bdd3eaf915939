/*
 * Pins down the frame loop: the order of phases, component callbacks and coroutine resumptions
 * inside one frame, the removal of hooks, and how Run ends. Hooks, probes and waiting coroutines
 * write to one shared journal, so the order of its lines is the order of execution. Take empties
 * the journal, which lets a test drop the lines of its set-up frames.
 */
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

class EngineTest : public ::testing::Test, public EngineFixture {};

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary string would dangle after the first suspension.
Task<> Waiter(Journal& journal, std::string name, SchedulerWait (*wait)()) {
    for (;;) {
        co_await wait();
        journal.Add(name);
    }
}

// Frame 6 is the first whole frame with a physics step after the probe started.
TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    GameObject::Create("Probe").AddComponent<Probe>(journal, "probe");
    // Render is listed first although it runs after the tweens, so the order of registration
    // cannot produce the expected order by itself.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Render, "render"}, {FramePhase::PlatformEvents, "platform"},
        {FramePhase::UiDispatch, "ui"}, {FramePhase::PhysicsStep, "physics"},
        {FramePhase::Tweens, "tweens"}, {FramePhase::Housekeeping, "housekeeping"},
    };
    for (auto [phase, name] : phases) {
        engine->AddPhaseHook(phase, [this, name = std::string(name)] { journal.Add(name); });
    }
    Scheduler::Main().Spawn(Waiter(journal, "next-frame", &NextFrame));
    Scheduler::Main().Spawn(Waiter(journal, "end-of-frame", &EndOfFrame));
    Scheduler::Main().Spawn(Waiter(journal, "physics-step", &PhysicsStep));
    // Two frames get the probe's start-up lines and the coroutines' first waits out of the way
    // before one frame is recorded.
    RunFrames(2);
    journal.Take();

    RunFrames(1);
    EXPECT_EQ(journal.Take(),
              (Lines{"platform", "ui", "probe.FixedUpdate", "physics", "physics-step",
                     "probe.Update", "next-frame", "tweens", "probe.LateUpdate", "render",
                     "end-of-frame", "housekeeping"}));
}

TEST_F(EngineTest, HooksCanBeRemoved) {
    int calls = 0;
    auto id = engine->AddPhaseHook(FramePhase::Tweens, [&] { ++calls; });
    RunFrames(2);
    engine->RemoveHook(id);
    RunFrames(2);
    // Two calls from the frames before the removal, none from the two after it.
    EXPECT_EQ(calls, 2);
}

// Asks the application to quit in a given frame.
class Quitter : public Component {
  public:
    explicit Quitter(std::uint64_t frame) : frame_(frame) {}
    void Update() override {
        // Quit is a request: the frame under way still completes and counts, so asking in frame 3
        // makes Run return 3.
        if (Time::FrameCount() == frame_) Application::Quit();
    }

  private:
    std::uint64_t frame_;
};

TEST_F(EngineTest, RunStopsAfterTheFrameThatAskedToQuitAndShutsDownOnce) {
    GameObject::Create("Quitter").AddComponent<Quitter>(3);
    GameObject::Create("Probe").AddComponent<Probe>(journal, "probe");
    int quitHooks = 0;
    engine->AddPhaseHook(FramePhase::Quit, [&] {
        ++quitHooks;
        journal.Add("quit hook");
    });
    EXPECT_EQ(engine->Run(100), 3u);
    EXPECT_TRUE(engine->IsShutDown());
    // Run has already shut the engine down, so this second call must not fire the quit hook again.
    engine->Shutdown();
    EXPECT_EQ(quitHooks, 1);
    auto lines = journal.Take();
    // The earlier lines come from the frames themselves; the last four show that quit notices
    // precede disabling and destruction.
    Lines last(lines.end() - 4, lines.end());
    EXPECT_EQ(last, (Lines{"probe.Quit", "quit hook", "probe.OnDisable", "probe.OnDestroy"}));
}

TEST_F(EngineTest, RunStopsAfterTheFrameLimit) {
    EXPECT_EQ(engine->Run(600), 600u);
    // 600 frames in 10 seconds means the clock advances by 1/60 second a frame.
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 10.0);
}

TEST_F(EngineTest, OnlyOneEngineAtATime) {
    // The fixture's engine is still alive here, so constructing a second one throws.
    EXPECT_THROW(Engine(std::make_unique<VirtualClock>()), std::logic_error);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
