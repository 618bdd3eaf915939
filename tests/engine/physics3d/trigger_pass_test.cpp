/*
 * Moves a player box through other shapes and checks which trigger enter and exit lines come out,
 * and in which order. Loggers on the objects write to one shared list, so the order across objects
 * can be compared as well. The usual path is to place shapes, run a step or a frame, compare the
 * list and clear it before the next phase.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics3d/physics3d_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class TriggerPass : public ::testing::Test, public Physics3DFixture {
  protected:
    // A kinematic trigger box 1 wide, 2 high and 1 deep on layer 7. Kinematic matters twice: its
    // moves are picked up, and it is paired with static shapes, which are not paired with each
    // other.
    GameObject& Player(Vector3 at) {
        GameObject& player = Box("player", at, {1, 2, 1}, true, 7);
        player.GetComponent<Collider3D>()->SetKinematic(true);
        player.AddComponent<TriggerLog3D>(lines);
        return player;
    }
};

TEST_F(TriggerPass, BothObjectsHearOneEnterPerOverlapAndTheExit) {
    GameObject& coin = Box("coin", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, true, 9);
    coin.AddComponent<TriggerLog3D>(lines);
    GameObject& player = Player({0, 0, 0});
    // The player ends at z 0.5 and the coin starts at 2.75, so nothing touches yet.
    world.Step();
    EXPECT_TRUE(lines.empty());

    // Now the player covers z 2.1 to 3.1 and overlaps the coin. The coin's line comes first
    // because the coin was created first.
    player.GetTransform().SetPosition({0, 0, 2.6f});
    world.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"coin enter:player", "player enter:coin"}));
    lines.clear();
    world.Step();
    EXPECT_TRUE(lines.empty()) << "a lasting overlap enters once";

    player.GetTransform().SetPosition({0, 0, 6});
    world.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"coin exit:player", "player exit:coin"}));
}

TEST_F(TriggerPass, EntersOfOneStepComeInCreationOrder) {
    // Only the player carries a log here, so each pair gives one line. The obstacle starts at z
    // 0.5, exactly where the player's front will be, so bare contact counts as an enter.
    Box("obstacle", {0, 0, 1}, {1, 1, 1}, false, 8);
    Box("coin", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 9);
    Box("bonus", {-0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 10);
    // The top is at y -1.5 and the player's underside at -1, which leaves a gap.
    Box("ground", {0, -2, 0}, {10, 1, 10}, false, 0);
    GameObject& player = Player({0, 0, -10});
    world.Step();
    player.GetTransform().SetPosition({0, 0, 0});
    world.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"player enter:obstacle", "player enter:coin",
                                               "player enter:bonus"}))
        << "solid shapes enter a trigger too; the ground below does not touch";
}

TEST_F(TriggerPass, ADisabledShapeEntersNoMoreAndSkippedLayers) {
    GameObject& obstacle = Box("obstacle", {0, 0, 0}, {1, 1, 1}, false, 8);
    Box("muted", {0, 0, 0.5f}, {1, 1, 1}, true, 12);
    // "muted" does overlap the player, so its missing line is due to this switched-off layer pair
    // alone.
    world.SetLayerCollision(7, 12, false);
    GameObject& player = Player({0, 0, 0});
    world.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"player enter:obstacle"}));
    lines.clear();

    // No step runs before the check: disabling itself sends the exit. The steps after it must
    // neither repeat that exit nor enter the shape again.
    obstacle.GetComponent<Collider3D>()->SetEnabled(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"player exit:obstacle"}))
        << "the other side hears the exit at once";
    lines.clear();
    world.Step();
    // A small move that keeps the overlap, so a disabled shape that was still being paired would
    // show up as a new enter.
    player.GetTransform().SetPosition({0, 0, 0.1f});
    world.Step();
    EXPECT_TRUE(lines.empty());
    world.SetLayerCollision(7, 12, true);
}

TEST_F(TriggerPass, StaticShapesAreNotPairedAndFramesRunThePass) {
    GameObject& zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true, 21);
    zone.AddComponent<TriggerLog3D>(lines);
    Box("rock", {0, 0, 0}, {1, 1, 1}, false, 8);
    // The zone has a log and overlaps the rock, yet two static shapes give no line.
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_TRUE(lines.empty());
    // Spans x 0.5 to 1.5, inside the zone and just touching the rock's side at 0.5.
    Player({1, 0, 0});
    engine->RunFrame();
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter:player", "player enter:zone",
                                               "player enter:rock"}));
}

}  // namespace
}  // namespace Velmora::Engine::Testing
