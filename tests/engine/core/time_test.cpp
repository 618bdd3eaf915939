/*
 * Verifies game time, fixed steps and the replaceable clocks. Time is counted in ticks of 1/300
 * second, so a 60 fps frame is 5 ticks and the default step of 0.02 s is 6. The engine fixture
 * advances a virtual clock by whole frames, which makes the step counts exact, and a counting
 * component reports what its hooks saw. The clock tests at the end need no engine.
 */
#include "engine/core/time.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/wall_clock.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

// Counts physics steps and remembers the frame time each hook saw.
class StepCounter : public Component {
  public:
    void FixedUpdate() override {
        ++steps;
        fixedDelta = Time::DeltaTime();
    }
    void Update() override { frameDelta = Time::DeltaTime(); }
    int steps = 0;
    float fixedDelta = 0;
    float frameDelta = 0;
};

class TimeTest : public ::testing::Test, public EngineFixture {
  protected:
    // The engine belongs to a base class and so exists before this initializer creates an object
    // in it.
    TimeTest() : counter(GameObject::Create("Counter").AddComponent<StepCounter>()) {
        RunFrames(1);  // Start the counter; the first frame never owes a step.
        counter.steps = 0;
    }
    StepCounter& counter;
};

TEST_F(TimeTest, SixtyFramesPerSecondGiveFiveStepsEverySixFrames) {
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        int before = counter.steps;
        RunFrames(1);
        perFrame.push_back(counter.steps - before);
    }
    EXPECT_EQ(counter.steps, 10);
    // The frame in the constructor left 5 ticks over. Each frame adds 5 and a step takes 6, so the
    // remainder falls 5, 4, 3, 2, 1, 0 with a step each time until a frame starts at 0 and cannot
    // pay for one. Twelve frames give 60 ticks, or 10 steps.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f) << "DeltaTime is the step inside FixedUpdate";
    EXPECT_FLOAT_EQ(counter.frameDelta, 1.0f / 60.0f);
}

TEST_F(TimeTest, TenSimulatedSecondsAddUpExactly) {
    // Together with the constructor's frame this makes 600 frames, or 3000 ticks: 10 seconds and
    // 3000 / 6 = 500 steps.
    RunFrames(599);
    EXPECT_EQ(Time::FrameCount(), 600u);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 10.0);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 10.0);
    EXPECT_EQ(Time::FixedStepCount(), 500u);
}

TEST_F(TimeTest, TimeScaleSlowsScaledTimeAndStepsButNotUnscaledTime) {
    struct Case {
        float scale;
        float delta;
        int stepsIn60Frames;
    };
    // At scale 0.5, 60 frames give 60 * 5 * 0.5 = 150 ticks, or 25 steps. Each case adds a whole
    // number of steps, so the 5 ticks left over pass unchanged from one case to the next and do
    // not disturb the counts.
    for (const Case& c : {Case{0.0f, 0.0f, 0}, Case{0.5f, 1.0f / 120.0f, 25},
                          Case{1.0f, 1.0f / 60.0f, 50}, Case{2.0f, 1.0f / 30.0f, 100}}) {
        Time::SetTimeScale(c.scale);
        double game = Time::GameTime();
        double real = Time::UnscaledTime();
        int steps = counter.steps;
        RunFrames(60);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.delta) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
        EXPECT_NEAR(Time::GameTime() - game, c.scale, 1e-9);
        EXPECT_NEAR(Time::UnscaledTime() - real, 1.0, 1e-9);
        EXPECT_EQ(counter.steps - steps, c.stepsIn60Frames) << "scale " << c.scale;
    }
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "negative scales count as zero";
}

TEST_F(TimeTest, FixedStepIsRoundedToWholeTicks) {
    // 0.0101 s is 3.03 ticks and becomes 3, which is 0.01 s. Zero is raised to one tick, since a
    // step of no length would never use up the time owed.
    for (auto [asked, got] :
         {std::pair{0.02f, 0.02f}, std::pair{0.0101f, 0.01f}, std::pair{0.0f, 1.0f / 300}}) {
        Time::SetFixedDeltaTime(asked);
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), got) << asked;
    }
}

TEST(VirtualClockTest, FrameLengthIsSnappedToWholeTicks) {
    EXPECT_EQ(VirtualClock().NextFrameTicks(), 5.0);
    EXPECT_EQ(VirtualClock(1.0 / 30.0).NextFrameTicks(), 10.0);
    EXPECT_DOUBLE_EQ(VirtualClock(0.0).FrameSeconds(), 1.0 / 60.0)
        << "a zero frame falls back to 60 fps";
}

TEST(WallClockTest, InstalledClockReplacesTheSystemClockUntilRemoved) {
    using namespace std::chrono;
    auto manual = std::make_shared<ManualWallClock>(system_clock::time_point{hours(24)}, hours(2));
    WallClock::Install(manual);
    // The test keeps its own pointer to the installed clock, so it can move the time on after
    // installation.
    manual->Advance(seconds(61));
    EXPECT_EQ(WallClock::Current().NowUtc().time_since_epoch(), hours(24) + seconds(61));
    EXPECT_EQ(WallClock::Current().NowLocal() - WallClock::Current().NowUtc(), hours(2));
    WallClock::Install(nullptr);
    // Null brings the system clock back. Fifty years of hours lie far beyond the manual clock's
    // first day, so the two cannot be confused.
    EXPECT_GT(WallClock::Current().NowUtc().time_since_epoch(), hours(24 * 365 * 50));
}

}  // namespace
}  // namespace Velmora::Engine::Testing
