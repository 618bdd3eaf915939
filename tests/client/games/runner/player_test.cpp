/*
 * Checks the runner's player controller on short hand-made courses: lane changes, jumps, slides,
 * hits, bumpers, coins, the camera, the end of the match and falls into gaps. Tests describe a
 * course with Flat, hand it to Build, usually call StartRunning, and then step virtual frames
 * until a position or event is reached. Results are read from the player and track, and from the
 * lists the fixture fills from bus events, so the order of build, start, action and wait matters
 * in each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "client/games/runner/multiplier_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/physics3d/physics3d_world.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"
#include "tests/client/games/runner/runner_fixture.hpp"

namespace Velmora::Runner::Testing {
namespace {

using Engine::Vector3;

// Makes a course named "Course" with ground from 0 to 40 unless a test passes spans with gaps. The
// safe point spacing is 0, so tests that need a safe point place their own at a known position.
PatternSettingsSO Flat(std::vector<TrackItem> items = {}, std::vector<CoinTrailLayout> coins = {},
                       std::vector<Span> ground = {{0, 40}}) {
    PatternSettingsSO p;
    p.name = "Course";
    p.items = std::move(items);
    p.coins = std::move(coins);
    p.ground = std::move(ground);
    p.safePointSpacing = 0;
    return p;
}

class Player : public ::testing::Test, public RunnerFixture {
  protected:
    // Leaves the runner standing: tests that need it to run call StartRunning afterwards. settings
    // is filled first because the track and the player are both given its address.
    void Build(PatternSettingsSO pattern) {
        settings = OnePattern(std::move(pattern));
        track = &MakeTrack(settings);
        player = &MakePlayer(*track, settings);
        Frames(1);
    }
    float X() const { return player->GetTransform().Position().x; }
    float Z() const { return player->GetTransform().Position().z; }
    // A hit is recognised by its time cost. OnePattern sets that cost to -20, and the value is
    // compared exactly, so a changed cost in the fixture must be changed here too.
    int Hits() const { return static_cast<int>(std::count(timers.begin(), timers.end(), -20.0f)); }
    // Runs until the runner's front is `distance` before z, then does `action`.
    void RunUpTo(float z, float distance, const std::function<void()>& action) {
        // The runner's box is one unit deep, hence the 0.5 from centre to front. For z 20 and
        // distance 7 the loop ends once the centre reaches 12.5. After 600 frames, ten seconds, it
        // gives up and the action still runs, so the checks that follow must reveal a runner that
        // never arrived.
        for (int i = 0; i < 600 && Z() + 0.5f < z - distance; ++i) Frames(1);
        if (action) action();
    }

    // Returns at the first hit or after ten seconds without one. It reports neither case, so
    // callers check Hits themselves.
    void RunUntilHit() {
        for (int i = 0; i < 600 && Hits() == 0; ++i) Frames(1);
    }

    RunnerSettingsSO settings;
    TrackManager* track = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(Player, LaneChangesTakePointFourSecondsOfRealTime) {
    Build(Flat());
    EXPECT_EQ(player->CurrentLaneIndex(), 1) << "starts in the middle lane";

    Engine::Time::SetTimeScale(0.0f);  // frozen game time: lane changes run on
    player->SwipeLeft();
    // 12 frames are 0.2 s, half of the change. The 13 that follow make 25 frames, about 0.417 s,
    // one frame more than the 24 that 0.4 s takes.
    Frames(12);
    EXPECT_GT(X(), -2.23f + 0.1f) << "still moving at 0.2 s";
    EXPECT_LT(X(), -0.1f);
    Frames(13);
    EXPECT_NEAR(X(), -2.23f, 1e-4f);
    EXPECT_EQ(player->CurrentLaneIndex(), 0);
    EXPECT_FALSE(player->IsChangingLanes());

    player->SwipeLeft();  // no lane further left
    Frames(25);
    EXPECT_NEAR(X(), -2.23f, 1e-4f);
    EXPECT_EQ(player->CurrentLaneIndex(), 0);

    // Two swipes in the same frame take the target from lane 0 to 1 and on to 2, so the previous
    // lane is 1 although the runner never settled there.
    player->SwipeRight();
    player->SwipeRight();
    Frames(25);
    EXPECT_NEAR(X(), 2.23f, 1e-4f) << "a change in flight restarts toward the next lane";
    EXPECT_EQ(player->PreviousLaneIndex(), 1);
}

TEST_F(Player, TutorialMoveSetsFilterAndEveryAllowedMoveReportsASwipe) {
    Build(Flat());
    int swipes = 0;
    struct Counter {
        int* n;
        void On(WaitForAction) { ++*n; }
    } counter{&swipes};
    // The bus keeps the address of this local counter, so it has to be unsubscribed before the
    // test returns.
    EventManager::Get<GameEvent::OnTutorialAction>().Subscribe(&counter, &Counter::On);
    player->SwipeLeft();
    player->SwipeLeft();
    player->SwipeLeft();  // no effect, still reported
    EXPECT_EQ(swipes, 3);

    // Overrides just the tutorial flag, so that the movement filter set below takes effect while
    // the rest behaves as a local match.
    struct Tutorial : LocalMatchSession {
        bool IsInTutorial() const override { return true; }
    };
    MatchSession::Install(std::make_shared<Tutorial>());
    // With only the third entry true, the right swipe is refused and the jump goes through.
    player->SetTutorialMovements(std::array<bool, 4>{false, false, true, false});
    player->SwipeRight();
    Frames(30);
    EXPECT_EQ(swipes, 3) << "a refused move reports nothing";
    EXPECT_EQ(player->CurrentLaneIndex(), 0) << "and does nothing";
    player->Jump();
    EXPECT_EQ(swipes, 4);
    // The session is installed globally, so it is removed here to keep the tutorial flag from
    // reaching later tests.
    MatchSession::Install(nullptr);
    EventManager::Get<GameEvent::OnTutorialAction>().Unsubscribe(&counter, &Counter::On);
}

// One row of the obstacle table: what stands in the middle lane, what the player does about it and
// how many hits that must cost.
struct ObstacleCase {
    const char* name;
    TrackItemKind kind;
    enum Action { None, Jump, Slide } action;
    int hits;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ObstacleCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayerObstacles : public Player, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(PlayerObstacles, JumpAndSlideAgainstEachKind) {
    const ObstacleCase& c = GetParam();
    Build(Flat({{c.kind, 1, 20}}));
    StartRunning(*track, *player);
    // The jump starts with the front at 13 and the slide with the front at 17.5. The jump needs
    // the longer lead because the runner has to be high enough when it reaches the obstacle at 20,
    // while a slide only has to have begun.
    if (c.action == ObstacleCase::Jump) RunUpTo(20, 7.0f, [this] { player->Jump(); });
    if (c.action == ObstacleCase::Slide) RunUpTo(20, 2.5f, [this] { player->Slide(); });
    // Two seconds are enough to reach and pass the obstacle, which the position check proves.
    // Without that check a runner that never got there would pass the cases expecting 0 hits.
    Seconds(2.0f);
    EXPECT_EQ(Hits(), c.hits) << c.name;
    EXPECT_GT(Z(), 21.0f) << "ran on";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerObstacles,
    ::testing::Values(
        ObstacleCase{"barrier", TrackItemKind::Barrier, ObstacleCase::None, 1},
        ObstacleCase{"barrier jumped", TrackItemKind::Barrier, ObstacleCase::Jump, 0},
        ObstacleCase{"barrier slid", TrackItemKind::Barrier, ObstacleCase::Slide, 1},
        ObstacleCase{"overhead", TrackItemKind::Overhead, ObstacleCase::None, 1},
        ObstacleCase{"overhead slid", TrackItemKind::Overhead, ObstacleCase::Slide, 0},
        ObstacleCase{"overhead jumped", TrackItemKind::Overhead, ObstacleCase::Jump, 1},
        ObstacleCase{"wall jumped", TrackItemKind::Wall, ObstacleCase::Jump, 1},
        ObstacleCase{"small", TrackItemKind::Small, ObstacleCase::None, 1},
        ObstacleCase{"small jumped", TrackItemKind::Small, ObstacleCase::Jump, 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in generated names, so "barrier
        // jumped" becomes "barrier_jumped". Case names must stay unique after this replacement.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(Player, AHitSlowsCostsTimeScoresAndMovesToTheFirstFreeLane) {
    Build(Flat({{TrackItemKind::Wall, 1, 20}}));
    StartRunning(*track, *player);
    RunUntilHit();
    Frames(2);
    ASSERT_EQ(Hits(), 1);
    EXPECT_EQ(timers, (std::vector<float>{-20.0f})) << "the content's value, sign unchanged";
    EXPECT_EQ(slowDowns, 1);
    EXPECT_LT(track->CurrentSpeed(), 0.0f) << "pushed back first";
    EXPECT_TRUE(player->Collider()->IsInvincible());
    // The wall fills lane 1 only, so lanes 0 and 2 are both free and the lower index wins.
    EXPECT_EQ(player->CurrentLaneIndex(), 0) << "first free lane in index order";
    Frames(2);  // the deferred send
    EXPECT_EQ(scores, (std::vector<std::pair<std::string, int>>{{"Score_Runner_Malus", -50}}));
    // 2.1 s is 126 frames. With the four frames already run since the hit, that is about 2.17 s,
    // just past the two seconds of invincibility and long enough for the lane change to end.
    Seconds(2.1f);
    EXPECT_FALSE(player->Collider()->IsInvincible());
    EXPECT_NEAR(X(), -2.23f, 1e-4f);
}

TEST_F(Player, AllLanesBlockedFallsBackToASafePoint) {
    Build(Flat({{TrackItemKind::Wall, 0, 20},
                {TrackItemKind::Wall, 1, 20},
                {TrackItemKind::Wall, 2, 20}}));
    Engine::GameObject& safe = Engine::GameObject::Create("Safe");
    roots.push_back(&safe);
    safe.SetLayer(RunnerLayers::SafePoint);
    // This is the centre of lane 2, two units behind the walls. Ending in lane 2 therefore shows
    // that the lane index follows the teleport and not just the position.
    safe.GetTransform().SetPosition({2.23f, 0.5f, 22.0f});
    auto& sphere = safe.AddComponent<Engine::SphereCollider3D>();
    sphere.SetTrigger(true);
    StartRunning(*track, *player);
    RunUntilHit();
    Frames(3);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(player->CurrentLaneIndex(), 2);
    EXPECT_TRUE(player->IsMoving()) << "running again after the teleport";
    EXPECT_NEAR(Z(), 22.0f, 0.5f);
}

TEST_F(Player, AHitWhileChangingLanesGoesBackToThePreviousLane) {
    Build(Flat({{TrackItemKind::Wall, 0, 20}}));
    StartRunning(*track, *player);
    // The swipe starts with the front three units before the wall, so the runner meets it while
    // still moving sideways into lane 0.
    RunUpTo(20, 3.0f, [this] { player->SwipeLeft(); });
    Seconds(1.0f);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(player->CurrentLaneIndex(), 1);
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
}

TEST_F(Player, TwoObstaclesWithinTwoSecondsCostOneHit) {
    Build(Flat({{TrackItemKind::Small, 1, 20},
                {TrackItemKind::Small, 1, 26},
                {TrackItemKind::Small, 1, 50}}));
    StartRunning(*track, *player);
    // The wait has to end after the second obstacle at 26 is passed and before the third at 50 is
    // reached. The position check confirms the first half of that.
    Seconds(2.9f);
    EXPECT_EQ(Hits(), 1);
    EXPECT_GT(Z(), 27.0f) << "the second was passed while invincible";
    Seconds(4.0f);
    EXPECT_EQ(Hits(), 2) << "the third comes after the invincibility";
    EXPECT_EQ(player->CurrentLaneIndex(), 1) << "small obstacles never change the lane";
}

TEST_F(Player, BumperLaunchesOrIsSmashedWhenSliding) {
    // The pattern follows itself: the next bumper is 40 further on.
    Build(Flat({{TrackItemKind::Bumper, 1, 20}}));
    StartRunning(*track, *player);
    float top = 0;
    // The highest point is collected over two seconds of frames, since the peak falls on a frame
    // the test cannot name in advance.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        top = std::max(top, player->GetTransform().Position().y);
    }
    EXPECT_NEAR(top, 2.0f, 0.2f) << "launched to the bumper's height";
    EXPECT_EQ(bumps, (std::vector<bool>{true, false})) << "the camera follows until the landing";
    EXPECT_EQ(Hits(), 0);

    // The next bumper stands at 60. The loop stops with the front at 58.9, so the slide is already
    // under way on contact. Two entries in bumps remain from the first launch, and a second launch
    // would add more.
    RunUpTo(59.9f, 1.0f, [this] { player->Slide(); });
    Frames(30);
    EXPECT_EQ(scores, (std::vector<std::pair<std::string, int>>{{"Score_Runner_Bumper", 30}}));
    EXPECT_EQ(bumps.size(), 2u) << "a smashed bumper launches nothing";
}

TEST_F(Player, ASweepingBumperCrossesTheLanesBackAndForthWithItsShape) {
    TrackItem sweeping{TrackItemKind::Bumper, 0, 30};
    sweeping.toLane = 2;
    sweeping.moveSpeed = 4.46f;  // across the three lanes in a second
    // The runner is never started here, so only the bumper moves and the positions depend on time
    // alone.
    Build(Flat({sweeping}));
    Engine::GameObject* bumper = nullptr;
    for (Engine::GameObject* o : track->Segments().front()->GetGameObject().Children())
        if (o->Tag() == "Bumper") bumper = o;
    ASSERT_NE(bumper, nullptr);
    auto x = [bumper] { return bumper->GetTransform().Position().x; };
    // From lane 0 at -2.23, half a second at 4.46 per second covers 2.23 and reaches 0. The far
    // lane follows at 1 s, then the way back. The frame run by Build can put the bumper 4.46 / 60,
    // about 0.074, ahead, which the 0.1 tolerance allows for.
    const float expected[] = {0.0f, 2.23f, 0.0f, -2.23f};  // every half second
    for (float want : expected) {
        Seconds(0.5f);
        EXPECT_NEAR(x(), want, 0.1f);
        const float probeX = x();
        // The ray starts at z 20 and is 20 long, so it passes the bumper's z of 30, and the mask
        // limits it to the bumper layer. A shape left at its old x would be missed.
        auto seen =
            Engine::Physics3DWorld::Get().Raycast({probeX, 0.3f, 20.0f}, {0, 0, 1}, 20.0f,
                                                  RunnerLayers::Mask(RunnerLayers::Bumper), true);
        EXPECT_TRUE(seen) << "its shape moves with it: a cast at x " << probeX;
    }
}

TEST_F(Player, ASlideInTheAirDives) {
    Build(Flat());
    StartRunning(*track, *player);
    player->Jump();
    Frames(30);  // near the apex: the ground probe no longer reaches the ground
    float before = player->VerticalVelocity();
    player->Slide();
    // The dive takes 30 from the current vertical velocity instead of setting a fixed one, so the
    // value is read right before the slide with no frame in between.
    EXPECT_NEAR(player->VerticalVelocity(), before - 30.0f, 1e-4f);
    EXPECT_FALSE(player->IsSliding());
}

TEST_F(Player, CoinsScoreTimesTheCurrentMultiplier) {
    Build(Flat({}, {{1, 10, 14, 3, 0}, {1, 30, 34, 2, 0}}));
    Engine::GameObject& m = Engine::GameObject::Create("[MultiplierManager]");
    roots.push_back(&m);
    auto& multipliers = m.AddComponent<MultiplierManager>(&scoring);
    StartRunning(*track, *player);
    // Front at 28 lies between the first trail, ending at 14, and the second, starting at 30.
    // Three coins therefore score 10 and two score 10 times 3.
    RunUpTo(28, 0.0f, [&] { multipliers.ActivateMultiplier(3); });
    Seconds(1.0f);
    using Scores = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(scores, (Scores{{"Score_Runner_Coins", 10},
                              {"Score_Runner_Coins", 10},
                              {"Score_Runner_Coins", 10},
                              {"Score_Runner_Coins", 30},
                              {"Score_Runner_Coins", 30}}));
}

TEST_F(Player, TheCameraLowersInTunnelsAndLeansTowardTheLaneSide) {
    PatternSettingsSO p = Flat();
    p.tunnels = {{10, 20}};
    Build(p);
    Engine::GameObject& cameraObject = Engine::GameObject::Create("Camera");
    roots.push_back(&cameraObject);
    CameraManager& camera = cameraObject.AddComponent<CameraManager>(player);
    StartRunning(*track, *player);
    bool wasInTunnel = false;
    // The camera is in the tunnel for only part of the run, so the flag keeps any sighting during
    // the two seconds.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        wasInTunnel = wasInTunnel || camera.InTunnel();
    }
    EXPECT_TRUE(wasInTunnel);
    EXPECT_FALSE(camera.InTunnel()) << "out again after the tunnel";

    struct Case {
        float lane;
        float follow;
    };
    // The event is raised directly, without moving the player. Side lanes at 2.23 map to a follow
    // of 0.5 with the same sign, and an x of 0.005 still counts as the middle, so tiny position
    // errors cause no lean.
    for (Case c : {Case{-2.23f, -0.5f}, Case{0.0f, 0.0f}, Case{2.23f, 0.5f}, Case{0.005f, 0.0f}}) {
        EventManager::Get<GameEvent::OnChangedLane>().Invoke(c.lane);
        EXPECT_NEAR(camera.FollowXPosition(), c.follow, 1e-5f) << c.lane;
    }
}

TEST_F(Player, TheEndReportsTheDistanceStopsTheTrackAndTheRunnerHalfASecondLater) {
    Build(Flat());
    struct Quests {
        std::vector<std::tuple<QuestType, QuestData, int>> seen;
        void On(std::tuple<QuestType, QuestData, int> q) { seen.push_back(q); }
    } quests;
    EventManager::Get<GameEvent::TrackQuest>().Subscribe(&quests, &Quests::On);
    StartRunning(*track, *player);
    Seconds(1.0f);
    // Read before the end event so that the runner cannot advance in between. The reported
    // distance is whole metres rounded down, so a z of 15.9 would count as 15.
    int metres = static_cast<int>(std::floor(Z()));
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    // Unsubscribed before the assertions, because a failed ASSERT returns at once and would leave
    // the bus with the address of a dead local.
    EventManager::Get<GameEvent::TrackQuest>().Unsubscribe(&quests, &Quests::On);
    ASSERT_EQ(quests.seen.size(), 1u);
    EXPECT_EQ(std::get<1>(quests.seen[0]), QuestData::RUNNER_METER);
    EXPECT_EQ(std::get<2>(quests.seen[0]), metres);
    // 0.4 s and then 0.6 s after the end lie on both sides of the half second, so stopping too
    // early fails as well as stopping too late.
    Seconds(0.4f);
    EXPECT_TRUE(player->IsMoving());
    Seconds(0.2f);
    EXPECT_FALSE(player->IsMoving()) << "stops 0.5 s after the end";
    player->ToggleMovement(true);
    EXPECT_FALSE(player->IsMoving()) << "no restart while the match ends";
    Seconds(1.5f);
    EXPECT_NEAR(track->CurrentSpeed(), 0.0f, 1e-4f);
}

// Adds hand-placed safe points and a run into a gap. A fall counts as handled once the slow-down
// event arrives, so tests check slowDowns before they trust the position.
class PlayerFalls : public Player {
  protected:
    void SafePoint(Vector3 at) {
        Engine::GameObject& safe = Engine::GameObject::Create("Safe");
        roots.push_back(&safe);
        safe.SetLayer(RunnerLayers::SafePoint);
        safe.GetTransform().SetPosition(at);
        safe.AddComponent<Engine::SphereCollider3D>().SetTrigger(true);
    }
    // Runs into the gap and back out: the frame the runner was put back on ground.
    void FallThroughTheGap() {
        StartRunning(*track, *player);
        // Stops on the very frame of the slow-down, before the runner moves on from where it was
        // put. The cap is four seconds, and slowDowns stays 0 if it is reached.
        for (int i = 0; i < 240 && slowDowns == 0; ++i) Frames(1);
    }
};

TEST_F(PlayerFalls, BelowTheDeathLineToTheNearestSafePointInReach) {
    Build(Flat({}, {}, {{0, 16}, {26, 40}}));
    // The row in the gap lies at height -1 and the point behind the runner at 0.5, so the height
    // alone tells which was chosen.
    for (float z = 20; z <= 26; z += 1.0f) SafePoint({0, -1.0f, z});
    SafePoint({0, 0.5f, 12});
    FallThroughTheGap();
    ASSERT_EQ(slowDowns, 1) << "the track slows";
    Vector3 p = player->GetTransform().Position();
    EXPECT_NEAR(p.y, -1.0f, 1e-4f);
    EXPECT_GE(p.z, 20.0f);
    EXPECT_TRUE(player->IsMoving()) << "running resumes";
}

TEST_F(PlayerFalls, OutOfReachGoesToTheNearestSafePointAnywhere) {
    Build(Flat({}, {}, {{0, 16}, {30, 40}}));
    SafePoint({0, 0.5f, 33});
    // The point at 5 lies behind the gap and the one at 33 beyond it. Past z 19 the second is
    // nearer, and the gap starts at 16.
    SafePoint({0, 0.5f, 5});
    FallThroughTheGap();
    ASSERT_EQ(slowDowns, 1);
    Vector3 p = player->GetTransform().Position();
    EXPECT_NEAR(p.z, 33.0f, 0.5f);
    EXPECT_TRUE(player->IsMoving()) << "never stopped for the rest of the match";
    Seconds(1.0f);
    EXPECT_GT(player->GetTransform().Position().z, 34.0f);
}

TEST_F(PlayerFalls, WithoutAnySafePointBackToTheSegmentStart) {
    Build(Flat({}, {}, {{0, 16}, {30, 40}}));
    FallThroughTheGap();
    ASSERT_EQ(slowDowns, 1);
    EXPECT_TRUE(player->IsMoving());
    EXPECT_GT(player->GetTransform().Position().y, -2.0f);
}

}  // namespace
}  // namespace Velmora::Runner::Testing
