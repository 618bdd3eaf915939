/*
 * Checks how bodies and trigger overlaps behave as the 2D world is stepped: enter and exit
 * callbacks, forces, teleports and switching colliders off. Most tests place objects with the
 * fixture, call world.Step by hand and compare the callback lines gathered in the shared list,
 * clearing it between stages. The last one lets the engine do the stepping.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/engine/physics2d/physics2d_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class Physics2DBodies : public ::testing::Test, public Physics2DFixture {};

TEST_F(Physics2DBodies, KinematicTriggerSettlingInAStaticZoneEntersAndLeaves) {
    GameObject& zone = Box("zone", {0, 0}, {4, 1}, true);
    zone.AddComponent<TriggerLog>(lines);
    GameObject& bubble = Circle("bubble", {0, 5}, 0.45f, true);
    bubble.AddComponent<Body2D>().SetKinematic();
    bubble.AddComponent<TriggerLog>(lines);

    world.Step(0.02f);
    EXPECT_TRUE(lines.empty());

    // The zone reaches from -0.5 to 0.5 in height and the bubble's centre is now at 0.2, so they
    // overlap. Both sides are told, the zone first.
    bubble.GetTransform().SetPosition({1, 0.2f, 0});
    world.Step(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter:bubble", "bubble enter:zone"}));
    lines.clear();

    world.Step(0.02f);
    EXPECT_TRUE(lines.empty()) << "a lasting overlap enters once";

    bubble.GetTransform().SetPosition({1, 3, 0});
    world.Step(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit:bubble", "bubble exit:zone"}));
}

TEST_F(Physics2DBodies, DisablingOrChangingLayerEndsAnOverlap) {
    // Layers 14 and 3 stop meeting, so moving an object to layer 3 later ends its overlap with the
    // zone.
    world.SetLayerCollision(14, 3, false);
    GameObject& zone = Box("zone", {0, 0}, {4, 1}, true, 14);
    zone.AddComponent<TriggerLog>(lines);
    GameObject& a = Circle("a", {0, 0}, 0.45f, true, 11);
    GameObject& b = Circle("b", {1, 0}, 0.45f, true, 11);
    world.Step(0.02f);
    // The pairs are zone with a and zone with b. The circles are 1 apart while their radii add up
    // to 0.9, so they make no third pair.
    ASSERT_EQ(world.TriggerPairCount(), 2u);
    lines.clear();

    // Disabling reports the exit at once, with no step in between, whereas the layer change below
    // is noticed in the next step.
    a.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit:a"}));
    lines.clear();

    b.SetLayer(3);
    world.Step(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit:b"}));
    lines.clear();

    b.SetLayer(11);
    a.GetComponent<Collider2D>()->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter:a", "zone enter:b"}));
    // The collision matrix belongs to the world from Physics2DWorld::Get(), not to this test, so
    // the pair is switched back on for later tests.
    world.SetLayerCollision(14, 3, true);
}

TEST_F(Physics2DBodies, SolidCollidersWithoutTriggersReportNothing) {
    Box("floor", {0, 0}, {4, 1}).AddComponent<TriggerLog>(lines);
    Circle("ball", {0, 0.5f}, 0.45f, false).AddComponent<TriggerLog>(lines);
    world.Step(0.02f);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Physics2DBodies, DynamicBodyFallsAndAForceActsForOneStep) {
    GameObject& ball = Circle("ball", {0, 0}, 0.45f, true);
    auto& body = ball.AddComponent<Body2D>();
    body.SetKinematic();
    world.Step(0.02f);
    EXPECT_EQ(ball.GetTransform().Position().y, 0.0f) << "kinematic bodies stay put";

    body.SetDynamic();
    // The circle was created as a trigger; SetDynamic has made it solid.
    EXPECT_FALSE(ball.GetComponent<Collider2D>()->IsTrigger());
    body.AddForce({0, 300});
    world.Step(0.02f);
    float kicked = body.Velocity().y;
    // The force adds 300 * 0.02 = 6 and gravity takes about 0.2, leaving roughly 5.8. A force that
    // lasted would add another 6 in the next step instead of letting the speed drop to about 5.6.
    EXPECT_NEAR(kicked, 300 * 0.02f - 9.81f * 0.02f, 0.05f);
    world.Step(0.02f);
    EXPECT_NEAR(body.Velocity().y, kicked - 9.81f * 0.02f, 0.05f) << "the force is gone";
    EXPECT_GT(ball.GetTransform().Position().y, 0.0f);

    // Four seconds of falling, ample to undo the kick and drop far below the start.
    for (int i = 0; i < 200; ++i) world.Step(0.02f);
    EXPECT_LT(ball.GetTransform().Position().y, -10.0f);

    ball.GetTransform().SetPosition({2, 2, 0});
    world.Step(0.02f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 1e-4f) << "a moved transform teleports";
    EXPECT_LT(ball.GetTransform().Position().y, 2.0f);
}

TEST_F(Physics2DBodies, DisableColliderTurnsTheShapeOffUntilReenabled) {
    GameObject& ball = Circle("ball", {0, 0}, 0.45f, true);
    auto& body = ball.AddComponent<Body2D>();
    body.DisableCollider();
    EXPECT_FALSE(body.IsColliderEnabled());
    // The query sees the disabled collider without a step.
    EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.1f).empty());
    // Choosing a body type also switches the collider back on.
    body.SetKinematic();
    EXPECT_TRUE(body.IsColliderEnabled());
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f).size(), 1u);
}

TEST_F(Physics2DBodies, TheEngineStepsTheWorldInItsPhysicsPhase) {
    GameObject& ball = Circle("ball", {0, 0}, 0.45f, false);
    ball.AddComponent<Body2D>().SetDynamic();
    // Nothing calls world.Step here, so the ball falls only if RunFrame reaches the fixed physics
    // step.
    RunFrames(30);
    EXPECT_GT(Time::FixedStepCount(), 0u);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
