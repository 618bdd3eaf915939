/*
 * Tests the questions game code asks of the 2D physics world: which colliders a circle overlaps,
 * what a moving circle hits, and the closest point on a collider. Each test places a few shapes
 * and compares the answers with distances worked out by hand. Overlaps come back in creation order
 * and cast hits in order of distance. Queries pick up moved objects without a physics step, except
 * inside a QueryBatch, which holds the state from when it was opened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics2d/physics2d_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

// Circle, Box, Edge and Names come from the fixture. After a shape's size come its trigger flag
// and its layer; a box's size is its full width and height.
class Physics2DQueries : public ::testing::Test, public Physics2DFixture {};

TEST_F(Physics2DQueries, OverlapCircleSeesTriggersLayersAndKeepsCreationOrder) {
    Circle("far", {5, 0}, 0.45f);
    Circle("b", {0.9f, 0}, 0.45f, true, 11);
    Circle("a", {-0.9f, 0}, 0.45f, true, 2);
    Circle("solid", {0, 0.9f}, 0.45f, false, 11);
    Box("wall", {0, -1.2f}, {4, 0.5f}, false, 12);

    // The wall's top edge is at -1.2 + 0.25 = -0.95, just inside the radius of 1. The circle "far"
    // was made first but begins at x = 4.55, so it is left out.
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f)),
              (std::vector<std::string>{"b", "a", "solid", "wall"}));
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f, (1u << 2) | (1u << 11))),
              (std::vector<std::string>{"b", "a", "solid"}));
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f, Physics2DWorld::kAllLayers, false)),
              (std::vector<std::string>{"solid", "wall"}));
    // The nearest circles begin 0.9 - 0.45 = 0.45 from the origin, just beyond this radius.
    EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.4f).empty());
}

TEST_F(Physics2DQueries, OverlapSeesObjectsMovedSinceTheLastStep) {
    GameObject& moved = Circle("moved", {10, 10}, 0.45f);
    // No step runs between the move and the query, so the query itself has to bring the physics
    // side up to date. At its new place the circle begins at x = 0.05, within the radius of 0.2.
    moved.GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 0.2f)), (std::vector<std::string>{"moved"}));
    // The circle still overlaps, so only the new layer can keep it out of the result.
    moved.SetLayer(5);
    EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.2f, 1u << 0).empty());
}

TEST_F(Physics2DQueries, CircleCastHitsInDistanceOrderWithContactData) {
    // The farther circle is made first, so creation order would give the wrong list.
    Circle("second", {0, 6}, 0.45f);
    Circle("first", {0, 3}, 0.45f);
    Circle("aside", {3, 3}, 0.45f);

    auto hits = world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "first");
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "second");
    // The circles touch when their centres are 0.45 + 0.2 = 0.65 apart, so the cast circle stops
    // at y = 3 - 0.65 = 2.35 and the contact lies on the target's edge at 3 - 0.45 = 2.55. The
    // normal points back toward the caster, and the fraction is the distance over the cast length,
    // 2.35 / 100.
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.65f, 0.02f);
    EXPECT_NEAR(hits[0].centroid.y, 2.35f, 0.02f);
    EXPECT_NEAR(hits[0].point.y, 2.55f, 0.02f);
    EXPECT_NEAR(hits[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hits[0].fraction, hits[0].distance / 100.0f, 1e-5f);
}

TEST_F(Physics2DQueries, CircleCastReportsAStartOverlapAtDistanceZero) {
    // The centres are 0.3 apart, less than the 0.65 at which they touch, so the cast starts inside
    // this circle. It is reported as a hit without any travel, with the centroid still at the
    // origin.
    Circle("under", {0.3f, 0}, 0.45f);
    Circle("ahead", {0, 4}, 0.45f);
    auto hits = world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 10.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "under");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].centroid, (Vector2{0, 0}));
}

TEST_F(Physics2DQueries, CircleCastAgainstWallsGivesMirrorableNormals) {
    Edge("left", {-3, -10}, {-3, 10}, 12);
    Box("right", {3.5f, 0}, {1, 20}, false, 12);
    struct Case {
        Vector2 direction;
        const char* wall;
        float centroidX;
        float normalX;
    };
    // Both walls have their face 3 from the origin, the box at 3.5 - 0.5, so the centre stops at 3
    // - 0.2 = 2.8. The path is diagonal, so y has also grown to 2.8. With a normal purely along x,
    // reflecting the direction flips x and keeps y.
    const Case cases[] = {
        {{-1, 1}, "left", -2.8f, 1.0f},
        {{1, 1}, "right", 2.8f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        auto hits = world.CircleCastAll({0, 0}, 0.2f, c.direction, 100.0f, 1u << 12);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].collider->GetGameObject().Name(), c.wall);
        EXPECT_NEAR(hits[0].centroid.x, c.centroidX, 0.03f);
        EXPECT_NEAR(hits[0].centroid.y, std::abs(c.centroidX), 0.03f);
        EXPECT_NEAR(hits[0].normal.x, c.normalX, 1e-3f);
        EXPECT_NEAR(hits[0].normal.y, 0.0f, 1e-3f);
    }
}

TEST_F(Physics2DQueries, CircleCastMissesBeyondItsDistanceAndOutsideItsMask) {
    Circle("target", {0, 5}, 0.45f, true, 3);
    // Contact would come at 5 - 0.65 = 4.35, beyond the cast length of 4.
    EXPECT_TRUE(world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 4.0f).empty());
    EXPECT_TRUE(world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 100.0f, 1u << 4).empty());
    // A zero direction gives no hits, however long the cast.
    EXPECT_TRUE(world.CircleCastAll({0, 0}, 0.2f, {0, 0}, 100.0f).empty());
    EXPECT_TRUE(world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 100.0f, Physics2DWorld::kAllLayers, false)
                    .empty());
}

TEST_F(Physics2DQueries, ClosestPointLiesOnTheSurface) {
    GameObject& box = Box("box", {0, 0}, {2, 2});
    auto* collider = box.GetComponent<Collider2D>();
    Vector2 p = collider->ClosestPoint({5, 0.5f});
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);
    // A point inside the box is its own closest point and is not pushed out to the edge.
    EXPECT_EQ(collider->ClosestPoint({0.2f, 0.2f}), (Vector2{0.2f, 0.2f}));
}

TEST_F(Physics2DQueries, TheNearestHitsOfABoundedCastAreTheFirstOfTheWholeList) {
    // A packed field of circles and walls, cast through from many directions and origins:
    // the bounded cast skips colliders it can prove too far, and must agree exactly.
    int made = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Leaves holes where x and y are equal modulo 5, so some casts run deeper into the
            // field; 50 circles remain.
            if ((x * 7 + y * 3) % 5 == 0) continue;
            // Odd rows are shifted by half a step, which puts neighbouring centres about 1 apart.
            // The gaps of 0.1 are too narrow for the cast circle, which is 0.8 wide.
            Circle("c" + std::to_string(made++), {x * 1.0f + (y % 2) * 0.5f, 3.0f + y * 0.87f},
                   0.45f);
        }
    }
    Box("left", {-1.0f, 6}, {0.2f, 12}, false);
    Box("right", {8.5f, 6}, {0.2f, 12}, false);
    for (float originX : {0.0f, 3.7f, 7.5f}) {
        // Steps of 3 degrees from 3 to 177, a fan that covers the upper half without the two
        // horizontal directions.
        for (int step = 1; step < 60; ++step) {
            const float angle = static_cast<float>(step) * 3.0f * 3.14159265f / 180.0f;
            const Vector2 direction{std::cos(angle), std::sin(angle)};
            const auto all = world.CircleCastAll({originX, 0.5f}, 0.4f, direction, 40.0f);
            for (std::size_t maxHits : {1u, 3u, 50u}) {
                const auto bounded = world.CircleCastAll({originX, 0.5f}, 0.4f, direction, 40.0f,
                                                         Physics2DWorld::kAllLayers, true, maxHits);
                // A cast with fewer hits than the limit returns them all. The check is an ASSERT
                // because the loop below indexes the full list by the bounded one's size.
                ASSERT_EQ(bounded.size(), std::min(maxHits, all.size()));
                for (std::size_t i = 0; i < bounded.size(); ++i) {
                    EXPECT_EQ(bounded[i].collider, all[i].collider);
                    EXPECT_EQ(bounded[i].distance, all[i].distance);
                    EXPECT_EQ(bounded[i].point, all[i].point);
                }
            }
        }
    }
}

TEST_F(Physics2DQueries, ABatchOfQueriesSeesTheWorldAsItWasWhenTheBatchOpened) {
    GameObject& moved = Circle("moved", {0, 3}, 0.45f);
    {
        Physics2DWorld::QueryBatch batch;
        moved.GetTransform().SetPosition({5, 3, 0});
        EXPECT_EQ(Names(world.OverlapCircle({0, 3}, 0.2f)), (std::vector<std::string>{"moved"}));
        // Opening a batch inside another must not sync either. With the circle at its real place,
        // x = 5, this cast along x = 0 would miss it.
        Physics2DWorld::QueryBatch inner;
        EXPECT_EQ(world.CircleCastAll({0, 0}, 0.2f, {0, 1}, 10.0f).size(), 1u);
    }
    EXPECT_TRUE(world.OverlapCircle({0, 3}, 0.2f).empty()) << "queries sync again once it closes";
    EXPECT_EQ(Names(world.OverlapCircle({5, 3}, 0.2f)), (std::vector<std::string>{"moved"}));
}

}  // namespace
}  // namespace Velmora::Engine::Testing
