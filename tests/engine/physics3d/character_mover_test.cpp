/*
 * Checks CharacterMover against floors, gaps, walls, ledges and triggers. Each test builds a
 * course from boxes, places a runner on it and either makes one large Move or calls Run, which
 * applies gravity frame by frame. The position and the grounded state afterwards tell whether the
 * mover slid, stepped, fell or passed through.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics3d/physics3d_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class CharacterMoverTest : public ::testing::Test, public Physics3DFixture {
  protected:
    // The height in `at` is that of the runner's feet: standing on a floor whose top is at 0 gives
    // a y near 0.
    CharacterMover& Runner(Vector3 at) {
        GameObject& o = Make("runner", at, 7);
        auto& mover = o.AddComponent<CharacterMover>();
        mover.SetDimensions(0.4f, 1.8f);
        // The runner's own trigger box is never in its way.
        o.AddComponent<BoxCollider3D>().SetSize({1, 2, 1});
        return mover;
    }
    // Runs forward at 15 u/s with gravity for `frames` frames of 1/60 s.
    void Run(CharacterMover& mover, int frames, float& vy) {
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < frames; ++i) {
            // On the ground the fall speed is reset to a small downward push, so it doesn't build
            // up over a long run yet still presses the mover onto the floor.
            if (mover.IsGrounded() && vy < 0) vy = -2.0f;
            vy += -10.0f * dt;
            mover.Move({0, vy * dt, 15.0f * dt});
        }
    }
};

TEST_F(CharacterMoverTest, RunsOverSeamsOfOverlappingSegmentsWithoutSnagging) {
    // Ground pieces 20 long, each starting 0.1 before the previous one's end.
    for (int i = 0; i < 4; ++i)
        Box("ground" + std::to_string(i), {0, -0.5f, 10.0f + i * 19.9f}, {8, 1, 20}, false, 0);
    CharacterMover& mover = Runner({0, 0.05f, 1});
    float vy = 0;
    Run(mover, 300, vy);  // 5 s: 75 units
    Vector3 p = mover.GetTransform().Position();
    // Each frame covers 15 / 60 = 0.25, so 300 frames lead from 1 to 76; a snag at a seam would
    // leave it short.
    EXPECT_NEAR(p.z, 76.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(mover.IsGrounded());
}

TEST_F(CharacterMoverTest, FallsOffARealGap) {
    // This piece ends at z = 10 and the next begins at 20.
    Box("ground", {0, -0.5f, 5}, {8, 1, 10}, false, 0);
    Box("after-gap", {0, -0.5f, 25}, {8, 1, 10}, false, 0);
    CharacterMover& mover = Runner({0, 0.05f, 1});
    float vy = 0;
    Run(mover, 60, vy);  // z ≈ 16: over the gap for a while
    EXPECT_LT(mover.GetTransform().Position().y, -1.0f);
    EXPECT_FALSE(mover.IsGrounded());
}

TEST_F(CharacterMoverTest, IsStoppedByAWallAndSlidesAlongIt) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, false, 0);
    Box("wall", {0, 1.5f, 5}, {20, 3, 1}, false, 0);
    CharacterMover& mover = Runner({0, 0.01f, 0});
    // One diagonal move: the wall's face at 4.5 stops the forward part a radius of 0.4 early,
    // while the sideways part is kept whole.
    mover.Move({3, 0, 10});
    Vector3 p = mover.GetTransform().Position();
    EXPECT_NEAR(p.z, 4.5f - 0.4f, 0.05f) << "stopped at the wall";
    EXPECT_NEAR(p.x, 3.0f, 0.05f) << "slid sideways";
}

TEST_F(CharacterMoverTest, TriggersAndMaskedLayersAreNoObstacle) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 40}, false, 0);
    Box("coin", {0, 1, 3}, {1, 1, 1}, true, 9);
    Box("ghost", {0, 1, 6}, {4, 4, 1}, false, 12);
    CharacterMover& mover = Runner({0, 0.01f, 0});
    // Clears only layer 12, the ghost's; the coin is on layer 9 and has to be passed because it is
    // a trigger.
    mover.SetCollisionMask(~(1u << 12));
    mover.Move({0, 0, 10});
    EXPECT_NEAR(mover.GetTransform().Position().z, 10.0f, 1e-3f);
}

TEST_F(CharacterMoverTest, StepsUpSmallLedgesAndTeleports) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 40}, false, 0);
    Box("ledge", {0, 0.1f, 10}, {20, 0.2f, 10}, false, 0);
    CharacterMover& mover = Runner({0, 0.01f, 0});
    float vy = 0;
    // 45 frames cover 11.25 units, which ends on the ledge that spans z = 5 to 15 with its top at
    // 0.2.
    Run(mover, 45, vy);
    EXPECT_NEAR(mover.GetTransform().Position().y, 0.2f, 0.05f);
    mover.Teleport({2.23f, 3, 1});
    EXPECT_EQ(mover.GetTransform().Position(), (Vector3{2.23f, 3, 1}));
    // At z = 1 there is only the lower floor, so the 5 unit drop from height 3 is cut short at 0.
    mover.Move({0, -5, 0});
    EXPECT_NEAR(mover.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(mover.IsGrounded());
}

}  // namespace
}  // namespace Velmora::Engine::Testing
