/*
 * Lets a mover carry a game object along a spline for a fixed number of simulated frames and
 * compares the position with speed times elapsed time. One frame lasts 0.1 s, so a speed of 2
 * covers 0.2 units a frame. What happens past the ends depends on the wrap mode: the distance is
 * clamped, wrapped round or folded back.
 */
#include "engine/spline/spline_mover.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"

namespace Velmora::Engine {
namespace {

// Frames of a tenth of a second, so distances come out round.
class SplineMoverTest : public ::testing::Test {
  protected:
    SplineMoverTest() : engine(std::make_unique<VirtualClock>(0.1)) {}
    // The destructor body runs before the members are torn down, so the queued destruction is
    // flushed while the engine still exists.
    ~SplineMoverTest() override {
        World::Destroy(object);
        World::FlushDestroys();
    }
    SplineMover& Mover(Spline spline, float speed, SplineMover::Wrap wrap) {
        return object.AddComponent<SplineMover>(std::move(spline), speed, wrap);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    float X() const { return object.GetTransform().LocalPosition().x; }

    // Declared before the object, and so constructed first: the object is created when an engine
    // is already there.
    Engine engine;
    GameObject& object = GameObject::Create("Mover");
};

TEST_F(SplineMoverTest, TravelsEvenlyAlongTheCurveWhateverThePointSpacing) {
    // Spans of very different lengths: equal parameter steps would cover unequal ground.
    SplineMover& mover = Mover(Spline({{0, 0, 0}, {3, 0, 3}, {6, 0, 0}, {20, 0, 0}}), 2.0f,
                               SplineMover::Wrap::Clamp);
    // The first frame puts the object on the path, so the loop measures from a point of the curve.
    Frames(1);
    Vector3 previous = object.GetTransform().LocalPosition();
    int steps = 0;
    // Stops once less than a full step of 0.2 is left, because clamping would shorten the last
    // one.
    while (mover.Distance() < mover.Length() - 0.2f) {
        Frames(1);
        Vector3 now = object.GetTransform().LocalPosition();
        // The straight line between two points of a curve is slightly shorter than the way along
        // it, hence the tolerance.
        EXPECT_NEAR(Vector3::Distance(previous, now), 0.2f, 0.01f) << "step " << steps;
        previous = now;
        ++steps;
    }
    // Five frames are worth 1 unit, more than the 0.2 or so that is left.
    Frames(5);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{20, 0, 0}));  // exact end
}

TEST_F(SplineMoverTest, WrapModesAtTheEnds) {
    struct Case {
        SplineMover::Wrap wrap;
        float expectedX;  // after 12 units on a path of 10
        int expectedDirection;
    };
    // From 12 units on a path of 10, clamping gives 10, looping 12 - 10 = 2 and ping-pong 10 - 2 =
    // 8 on the way back.
    const Case cases[] = {
        {SplineMover::Wrap::Clamp, 10.0f, 1},
        {SplineMover::Wrap::Loop, 2.0f, 1},
        {SplineMover::Wrap::PingPong, 8.0f, -1},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no two movers compete for one transform.
        GameObject& o = GameObject::Create("M");
        auto& mover = o.AddComponent<SplineMover>(Spline({{0, 0, 0}, {10, 0, 0}}), 4.0f, c.wrap);
        Frames(30);  // 3 s at 4 u/s
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, c.expectedX, 1e-3f)
            << static_cast<int>(c.wrap);
        EXPECT_EQ(mover.Direction(), c.expectedDirection) << static_cast<int>(c.wrap);
        World::Destroy(o);
    }
}

TEST_F(SplineMoverTest, PingPongFoldsAFrameThatPassesBothEnds) {
    // Reflecting once at the far end would give 2 - 2.5 = -0.5, off the path. Folding over the
    // round trip of 2 leaves 0.5, heading forward.
    SplineMover& mover = Mover(Spline({{0, 0, 0}, {1, 0, 0}}), 25.0f, SplineMover::Wrap::PingPong);
    Frames(1);  // 2.5 units on a path of 1: there, back, and half way there again
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_EQ(mover.Direction(), 1);
}

TEST_F(SplineMoverTest, MaxSpeedCapsAndZeroStops) {
    SplineMover& mover = Mover(Spline({{0, 0, 0}, {100, 0, 0}}), 5.0f, SplineMover::Wrap::Clamp);
    // Ten frames are one second: the cap of 2 gives 2 units, a cap of 0 adds none, and without a
    // cap the speed of 5 brings the total to 7.
    mover.SetMaxSpeed(2.0f);
    Frames(10);
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    mover.SetMaxSpeed(0.0f);
    Frames(10);
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    mover.SetMaxSpeed(-1.0f);  // no cap
    Frames(10);
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
}

TEST_F(SplineMoverTest, DegeneratePathsStayPut) {
    // A single point has no length to fold a distance over, yet the object must still be placed on
    // that point.
    SplineMover& mover = Mover(Spline({{3, 1, 2}}), 5.0f, SplineMover::Wrap::PingPong);
    Frames(5);
    EXPECT_EQ(mover.Length(), 0.0f);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{3, 1, 2}));
}

}  // namespace
}  // namespace Velmora::Engine
