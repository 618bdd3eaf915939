/*
 * Runs the runner on a simple course and checks which animation states its figure goes through,
 * along with its height and its tint. Build connects track, player, animator and figure and starts
 * the run; a test then makes a move or lets the runner hit a wall, and steps frames. States are
 * read in two ways: from the controller's history, which also shows states already left, and from
 * the current state of a layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/games/runner/character_pose.hpp"
#include "engine/render/scene/mesh_renderer.hpp"
#include "engine/ui/animation_controller.hpp"
#include "tests/client/games/runner/runner_fixture.hpp"

namespace Velmora::Runner::Testing {
namespace {

using Engine::AnimationController;

// One stretch of ground from 0 to 40 with just the given items, so nothing else gets in the
// runner's way.
PatternSettingsSO Course(std::vector<TrackItem> items = {}) {
    PatternSettingsSO p;
    p.name = "Course";
    p.items = std::move(items);
    p.ground = {{0, 40}};
    p.safePointSpacing = 0;
    return p;
}

// A running runner with its character figure and animation controller.
class CharacterAnimation : public ::testing::Test, public RunnerFixture {
  protected:
    // The settings are stored in the fixture first, because track and player are made from that
    // member. The animator has to exist before it is handed to the player, and one frame passes
    // before the run starts.
    void Build(PatternSettingsSO pattern = Course()) {
        settings = OnePattern(std::move(pattern));
        track = &MakeTrack(settings);
        player = &MakePlayer(*track, settings);
        animator = &CharacterPose::Build(player->GetGameObject());
        player->SetAnimator(animator);
        pose = animator->GetGameObject().GetComponent<CharacterPose>();
        Frames(1);
        StartRunning(*track, *player);
    }
    // Reads through the result of CurrentState unchecked, so the layer has to exist and have a
    // current state.
    std::string State(const char* layer = "Base Layer") const {
        return animator->CurrentState(layer)->state;
    }
    // Searches the history, so a state that lasted only a few frames is still found.
    bool Played(const std::string& path) const {
        const auto& h = animator->History();
        return std::find(h.begin(), h.end(), path) != h.end();
    }
    // Returns at once if the state was played at any time before, so it cannot be used to wait for
    // a second time.
    bool WaitFor(const std::string& path, int frames = 120) {
        for (int i = 0; i < frames && !Played(path); ++i) Frames(1);
        return Played(path);
    }
    // A hit shows up as a timer change of -20 seconds; other timer changes are not counted.
    int Hits() const { return static_cast<int>(std::count(timers.begin(), timers.end(), -20.0f)); }

    RunnerSettingsSO settings;
    TrackManager* track = nullptr;
    PlayerController* player = nullptr;
    AnimationController* animator = nullptr;
    CharacterPose* pose = nullptr;
};

struct MoveCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<TrackItem> items;
    std::function<void(PlayerController&)> move;  // none: run into the items
    // Written as "Layer.State"; the part before the dot also selects the layer whose resting state
    // is checked.
    const char* played;
    const char* restsIn;
};

class CharacterMoves : public CharacterAnimation, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CharacterMoves, EachMovePlaysItsStateAndReturnsToTheRun) {
    const MoveCase& c = GetParam();
    Build(Course(c.items));
    // An empty std::function would throw when called; the wall cases have none.
    if (c.move) c.move(*player);
    ASSERT_TRUE(WaitFor(c.played)) << c.name;
    Seconds(1.5f);
    std::string layer = std::string(c.played).substr(0, std::string(c.played).find('.'));
    EXPECT_EQ(State(layer.c_str()), c.restsIn) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CharacterMoves,
    ::testing::Values(
        MoveCase{"SwipeLeft",
                 {},
                 [](PlayerController& p) { p.SwipeLeft(); },
                 "Base Layer.LeftSwitch",
                 "Run"},
        MoveCase{"SwipeRight",
                 {},
                 [](PlayerController& p) { p.SwipeRight(); },
                 "Base Layer.RightSwitch",
                 "Run"},
        MoveCase{"Slide", {}, [](PlayerController& p) { p.Slide(); }, "Base Layer.Slide", "Run"},
        MoveCase{"Jump", {}, [](PlayerController& p) { p.Jump(); }, "Base Layer.Fall", "Run"},
        // Straight into a wall: the hit, and the trigger of the move to the free lane 0.
        MoveCase{"WallHit", {{TrackItemKind::Wall, 1, 20}}, nullptr, "Top Layer.Hit", "Empty"},
        MoveCase{
            "WallDodge", {{TrackItemKind::Wall, 1, 20}}, nullptr, "Base Layer.LeftSwitch", "Run"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterAnimation, AJumpFallsFromTheApexAndAnOldFallDoesNotCutTheNextJump) {
    Build();
    player->Jump();
    ASSERT_TRUE(WaitFor("Base Layer.Jump", 5));
    while (State() == "Jump" && player->IsJumping()) Frames(1);
    // Gives the controller time to act on the trigger set when the runner stops rising.
    Frames(2);
    EXPECT_EQ(State(), "Fall") << "the fall begins once the runner goes down";
    EXPECT_LT(player->VerticalVelocity(), 0.0f);

    // A fall trigger left from a jump interrupted by a slide must not end the next jump.
    animator->SetTrigger("isFalling");
    // Long enough for the first jump to end and the runner to be back on the ground.
    Seconds(1.5f);
    player->Jump();
    // Ten frames in, the runner is still going up, so a leftover trigger would already have
    // changed the state to Fall.
    Frames(10);
    EXPECT_EQ(State(), "Jump");
}

TEST_F(CharacterAnimation, TheFigureStandsTallRunningAndFitsTheSlidingBoxWhenSliding) {
    Build();
    Seconds(0.3f);
    EXPECT_GT(pose->TopHeight(), 1.8f);
    player->Slide();
    // 0.2 s is in the middle of the slide; 0.8 s later it is over.
    Seconds(0.2f);
    EXPECT_LT(pose->TopHeight(), 1.0f) << "the sliding box is 1 high";
    Seconds(0.8f);
    EXPECT_GT(pose->TopHeight(), 1.8f) << "up again after the slide";
}

TEST_F(CharacterAnimation, GoingBackFromAHitMidChangeLeansTheWayBackFromWhereTheChangeWas) {
    Build(Course({{TrackItemKind::Wall, 0, 20}}));
    // Runs on until z is 16.5, which is 3.5 before the wall in lane 0, so the swipe meets the wall
    // partway through the lane change. The limit of 600 frames keeps the loop from running
    // forever.
    for (int i = 0; i < 600 && player->GetTransform().Position().z + 0.5f < 17.0f; ++i) Frames(1);
    player->SwipeLeft();
    for (int i = 0; i < 120 && Hits() == 0; ++i) Frames(1);
    ASSERT_EQ(Hits(), 1);
    // Back from lane 0 to lane 1 is to the right, started as far in as the change had come.
    EXPECT_EQ(State(), "RightSwitch");
    // Read in the frame of the hit, before the state plays on. A lean started from its beginning
    // would be near 0, so the range shows that it began partway in.
    float started = animator->CurrentState()->normalizedTime;
    EXPECT_GT(started, 0.2f);
    EXPECT_LT(started, 0.9f);
}

TEST_F(CharacterAnimation, AHitFlashesTheFigureRedThenClears) {
    Build();
    // Counts mesh parts whose green is below 0.5, which an untinted white part is not. The count
    // is taken anew at each call.
    auto redParts = [this] {
        int red = 0;
        for (auto* mesh : animator->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>())
            if (mesh->Tint().g < 0.5f) ++red;
        return red;
    };
    player->Hit();
    Frames(2);
    EXPECT_GT(redParts(), 0);
    Seconds(1.0f);
    EXPECT_EQ(redParts(), 0);
}

TEST_F(CharacterAnimation, TheEndCheersHalfASecondAfterTheMatchAndAResetStandsStill) {
    Build();
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    // 0.4 s and then 0.7 s after the event lie on both sides of the half second.
    Seconds(0.4f);
    EXPECT_NE(State(), "End");
    Seconds(0.3f);
    EXPECT_EQ(State(), "End");
    EXPECT_GT(animator->GetFloat("speed"), 0.0f) << "the track still slows down";
    player->ResetPlayer();
    // No frame passes after the reset, so ResetPlayer itself has to set these parameters.
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
    EXPECT_TRUE(animator->GetBool("isGrounded"));
}

}  // namespace
}  // namespace Velmora::Runner::Testing
