/*
 * Builds small scenes of boxes, spheres, a capsule and a mesh through the fixture's helpers, then
 * asks the world about them with rays, sphere checks, sphere overlaps and a box cast. Expected
 * answers are worked out from positions and sizes, and hits are identified by object name. Shapes
 * are queried straight after they are made, with no step in between; only the static collider test
 * runs one, to show when a moved static shape is read again. Layer filters are bit masks made by
 * Bit.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics3d/physics3d_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class Physics3DQueries : public ::testing::Test, public Physics3DFixture {};

// Layer 8 gives 256. The layer must lie in 0 to 31, since shifting a 32-bit value further is
// undefined; the unsigned 1 keeps layer 31 valid.
constexpr std::uint32_t Bit(int layer) {
    return 1u << layer;
}

TEST_F(Physics3DQueries, RayHitsTheNearestOnTheMaskOnly) {
    Box("near-other-layer", {0, 0, 3}, {1, 1, 1}, false, 9);
    Box("far", {0, 0, 8}, {1, 1, 1}, false, 8);
    Box("farther", {0, 0, 12}, {1, 1, 1}, false, 8);

    // The box at z 3 is closer but its layer is not in the mask. "far" has its centre at 8 and is
    // 1 deep, so its front face is at 7.5 and its normal points back at the ray.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 20, Bit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "far");
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 7.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 7.0f, Bit(8))) << "beyond the distance";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 20, Bit(8))) << "behind";
    // With no mask given, layer 9 counts too and the box at z 3 becomes the nearest.
    auto any = world.Raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->GetGameObject().Name(), "near-other-layer");
}

TEST_F(Physics3DQueries, TriggersAreSeenOnlyWhenAsked) {
    Box("coin", {0, 0, 3}, {1, 1, 1}, true, 9);
    // Reaches from x 0.5 to 1.5, so it cuts into the radius 1 sphere checked around the origin.
    Sphere("safe", {1, 0, 0}, 0.5f, true, 21);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, Bit(9), true));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, Bit(9), false));
    EXPECT_TRUE(world.CheckSphere({0, 0, 0}, 1.0f, Bit(21), true));
    EXPECT_FALSE(world.CheckSphere({0, 0, 0}, 1.0f, Bit(21), false));
    // The coin starts at z 2.5, inside the radius of 3, so the mask alone keeps it out.
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 3.0f, Bit(21), true)),
              (std::vector<std::string>{"safe"}));
}

TEST_F(Physics3DQueries, OverlapSphereListsInCreationOrderWithExactLayers) {
    // "b" is made first yet lies farther away and sorts later by name, so the expected order b, a
    // can come only from creation order.
    Sphere("b", {2, 0, 0}, 0.5f, true, 21);
    Sphere("a", {-1, 0, 0}, 0.5f, true, 21);
    Sphere("elsewhere", {0, 0, 10}, 0.5f, true, 21);
    Sphere("other-layer", {0, 1, 0}, 0.5f, true, 20);
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 3.0f, Bit(21))),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 3.0f, 0).empty());
}

TEST_F(Physics3DQueries, CollidersFollowTransformsScaleAndDisabling) {
    GameObject& box = Box("box", {0, 0, 0}, {1, 1, 1}, false, 8);
    // Needed before the move: a static collider would keep its old place in queries until the next
    // step, as the test below shows.
    box.GetComponent<Collider3D>()->SetKinematic(true);
    EXPECT_TRUE(world.CheckSphere({0, 0, 0}, 0.2f, Bit(8)));
    box.GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(world.CheckSphere({0, 0, 0}, 0.2f, Bit(8))) << "a kinematic move is seen at once";
    EXPECT_TRUE(world.CheckSphere({5, 0, 0}, 0.2f, Bit(8)));
    // Ten wide around x 5 covers 0 to 10. Unscaled, the box would start at 4.5 and miss the sphere
    // at x 1.
    box.GetTransform().SetLocalScale({10, 1, 1});
    EXPECT_TRUE(world.CheckSphere({1, 0, 0}, 0.2f, Bit(8))) << "scaled to 10 wide";
    box.SetLayer(9);
    EXPECT_FALSE(world.CheckSphere({5, 0, 0}, 0.2f, Bit(8))) << "layer read at the query";
    box.GetComponent<Collider3D>()->SetEnabled(false);
    // Asked without a mask, so the miss comes from disabling and not from the layer change above.
    EXPECT_FALSE(world.CheckSphere({5, 0, 0}, 0.2f));
    box.GetComponent<Collider3D>()->SetEnabled(true);
    EXPECT_TRUE(world.CheckSphere({5, 0, 0}, 0.2f));
}

TEST_F(Physics3DQueries, StaticCollidersAreReReadAtStepsAndWhenOneJoins) {
    GameObject& rock = Box("rock", {0, 0, 0}, {1, 1, 1}, false, 8);
    // Moved before the first query after joining, which therefore finds it here. The second move
    // follows a query and stays unseen until Step.
    rock.GetTransform().SetPosition({0, 0, 10});
    EXPECT_TRUE(world.CheckSphere({0, 0, 10}, 0.2f, Bit(8))) << "placed after joining: seen";
    rock.GetTransform().SetPosition({0, 0, 20});
    EXPECT_TRUE(world.CheckSphere({0, 0, 10}, 0.2f, Bit(8))) << "until the next step";
    world.Step();
    EXPECT_TRUE(world.CheckSphere({0, 0, 20}, 0.2f, Bit(8)));
}

TEST_F(Physics3DQueries, RotatedBoxAndOtherShapes) {
    GameObject& plank = Box("plank", {0, 0, 0}, {4, 0.2f, 0.2f}, false, 8);
    // The quarter turn about y swings the 4 long side from x to z, so the plank reaches z 2 and
    // the ray at z 1.5 hits. Unturned, it would end at z 0.1.
    plank.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    EXPECT_TRUE(world.Raycast({-5, 0, 1.5f}, {1, 0, 0}, 10, Bit(8))) << "now along z";
    EXPECT_FALSE(world.Raycast({-5, 0.5f, 0}, {1, 0, 0}, 10, Bit(8)));

    GameObject& capsule = Make("capsule", {0, 0, 10}, 8);
    // The height of 3 includes the round caps: the tip is at y 1.5. A sphere at 1.3 is inside,
    // while one at 1.7 with radius 0.1 starts at 1.6 and misses.
    capsule.AddComponent<CapsuleCollider3D>().SetDimensions(0.5f, 3.0f);
    EXPECT_TRUE(world.CheckSphere({0, 1.3f, 10}, 0.1f, Bit(8)));
    EXPECT_FALSE(world.CheckSphere({0, 1.7f, 10}, 0.1f, Bit(8)));

    GameObject& ground = Make("ground", {0, 0, 20}, 8);
    // Two triangles form a 10 by 10 square, both wound so that their right-hand normals point up
    // towards the ray. The ray comes down at local (1, 0, 1), on the diagonal they share, so a gap
    // along the seam would show.
    ground.AddComponent<MeshCollider3D>().SetTriangles(
        {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    auto down = world.Raycast({1, 3, 21}, {0, -1, 0}, 10, Bit(8));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider->GetGameObject().Name(), "ground");
    EXPECT_NEAR(down->point.y, 0.0f, 1e-4f);
}

TEST_F(Physics3DQueries, BoxCastFindsEverythingAheadNearestFirst) {
    Box("far", {0, 0, 10}, {1, 1, 1}, false, 8);
    Box("coin", {0, 0, 5}, {0.5f, 0.5f, 0.5f}, true, 9);
    Box("other-lane", {3, 0, 4}, {1, 1, 1}, false, 8);
    // The second argument is half extents. The cast box's front starts at z 0.5 and "far" begins
    // at 9.5, hence the distance of 9. "other-lane" starts at x 2.5, well beside the swept path.
    // The coin is a trigger and is found without asking for triggers.
    auto hits = world.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 20, Bit(8) | Bit(9));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "coin");
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "far");
    EXPECT_NEAR(hits[1].distance, 9.0f, 0.05f);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
