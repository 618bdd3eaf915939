/*
 * Checks how the runner's track is built, dealt from a seed, recycled, reset and sped up, and how
 * coins and points are placed along a segment. The Track fixture loads the shipped settings once
 * per test, and MakeTrack turns them, or a hand-made single pattern, into a live manager. Dealing
 * reads the shared random generator, so tests that build a track seed it first. Time then moves
 * only through Frames and Seconds, which makes the step at which a segment appears or goes away
 * exact.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "client/games/runner/coin.hpp"
#include "client/games/runner/coin_trail.hpp"
#include "client/games/runner/multiplier_bonus.hpp"
#include "client/games/runner/runner_board.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/random/random_generator.hpp"
#include "tests/client/games/runner/runner_fixture.hpp"

namespace Velmora::Runner::Testing {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

class Track : public ::testing::Test, public RunnerFixture {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test reads settings
        // that failed to load.
        auto loaded = RunnerSettingsSO::Load(RunnerSettingsSO::kDefaultAsset);
        ASSERT_TRUE(loaded);
        content = std::move(*loaded);
    }
    // GetPointAt answers through its two reference arguments; the rotation is required by the call
    // but dropped here.
    static Vector3 Start(const TrackSegment& s) {
        Vector3 p;
        Quaternion r;
        s.GetPointAt(0, p, r);
        return p;
    }
    static Vector3 End(const TrackSegment& s) {
        Vector3 p;
        Quaternion r;
        s.GetPointAt(1, p, r);
        return p;
    }
    RunnerSettingsSO content;
};

// Lanes lie symmetrically around the middle index. With 4 lanes spaced 2 apart the middle is 1.5,
// so lane 0 sits at (0 - 1.5) * 2 = -3 and lane 3 at 3; a single lane sits on 0.
TEST(TrackLanes, AreCentredOnZero) {
    struct Case {
        int count;
        float spacing;
        std::vector<float> lanes;
    };
    for (const Case& c :
         {Case{3, 2.23f, {-2.23f, 0, 2.23f}}, Case{4, 2, {-3, -1, 1, 3}}, Case{1, 2, {0}}}) {
        auto lanes = TrackManager::LanePositions(c.count, c.spacing);
        // The size must match before the loop indexes both lists in step.
        ASSERT_EQ(lanes.size(), c.lanes.size());
        for (std::size_t i = 0; i < lanes.size(); ++i) EXPECT_NEAR(lanes[i], c.lanes[i], 1e-5f);
    }
}

TEST_F(Track, ContentGraphIsUsable) {
    EXPECT_FALSE(content._availableStartingPatterns.empty());
    EXPECT_NEAR(content._energyLostOnHit, -20.0f, 1e-6f) << "a hit costs time";
    int sweeping = 0;
    for (const auto& p : content.Patterns()) {
        EXPECT_FALSE(p->_availableNextPatterns.empty()) << p->name;
        for (const TrackItem& item : p->items) {
            // A negative toLane marks an item that stays in its lane, so the sweeping rules below
            // don't apply to it.
            if (item.toLane < 0) continue;
            ++sweeping;
            EXPECT_EQ(item.kind, TrackItemKind::Bumper) << p->name << ": only bumpers sweep";
            EXPECT_LT(item.toLane, content._numberOfLanes) << p->name;
            EXPECT_NE(item.toLane, item.lane) << p->name;
            EXPECT_GT(item.moveSpeed, 0.0f) << p->name;
        }
        // A trail puts one coin at its start and one at its end, so it needs at least two.
        for (const auto& trail : p->coins) EXPECT_GE(trail.count, 2) << p->name;
        EXPECT_GT(p->safePointSpacing, 0.0f) << p->name;
    }
    // Without this count the sweeping checks above would pass silently on content that has no
    // moving bumper.
    EXPECT_GT(sweeping, 0) << "the content's bumpers that move";
    auto scoring = RunnerScoringSettingsSO::Load(RunnerSettingsSO::kScoringAsset);
    ASSERT_TRUE(scoring);
    EXPECT_FALSE(scoring->_availableMultipliers.empty());
}

TEST_F(Track, SegmentsChainFromTheManagerOverlappingByATenth) {
    Engine::SharedRandom::Seed(7);
    TrackManager& track = MakeTrack(content, {0, 0, 5});
    ASSERT_EQ(track.Segments().size(), 10u);
    // The first segment overlaps the manager's own position by the same tenth, as if a segment had
    // ended there: 5 - 0.1 = 4.9.
    EXPECT_NEAR(Start(*track.Segments()[0]).z, 5.0f - 0.1f, 1e-4f);
    for (std::size_t i = 1; i < track.Segments().size(); ++i) {
        const TrackSegment& prev = *track.Segments()[i - 1];
        const TrackSegment& next = *track.Segments()[i];
        EXPECT_NEAR(Start(next).z, End(prev).z - 0.1f, 1e-3f) << i;
        EXPECT_NEAR(Start(next).x, 0.0f, 1e-5f);
        EXPECT_TRUE(std::count(prev.Pattern()->_availableNextPatterns.begin(),
                               prev.Pattern()->_availableNextPatterns.end(), next.Pattern()))
            << "every pattern follows from the previous one's list";
        EXPECT_NEAR(next.WorldLength(), next.Pattern()->length, 1e-3f);
    }
}

// Replays the deal with a separate generator, so both the choices and the order of the draws are
// fixed: one draw for a pattern, then one for each multiplier item it holds, before the next
// pattern is drawn. Swapping two draws would change the deal for a given seed.
TEST_F(Track, DrawsArePatternThenItsMultipliersInChildOrder) {
    auto scoring = RunnerScoringSettingsSO::Load(RunnerSettingsSO::kScoringAsset);
    ASSERT_TRUE(scoring);
    for (int seed : {0, 1, 42, 123456}) {
        // The expected deal, drawn by hand from a generator seeded the same way.
        Engine::RandomGenerator expected(seed);
        std::ostringstream want;
        const PatternSettingsSO* previous = nullptr;
        for (int i = 1; i <= 10; ++i) {
            // Only the first segment comes from the starting list; later ones come from the list
            // of the pattern before them.
            const auto& list =
                previous ? previous->_availableNextPatterns : content._availableStartingPatterns;
            // The upper bound of RangeInt is exclusive, so passing the list size yields a valid
            // index, and an empty list would have none to give.
            previous = list[static_cast<std::size_t>(
                expected.RangeInt(0, static_cast<std::int32_t>(list.size())))];
            want << i << ' ' << previous->name;
            for (const TrackItem& item : previous->items) {
                if (item.kind != TrackItemKind::Multiplier) continue;
                want << " x"
                     << scoring->_availableMultipliers[static_cast<std::size_t>(expected.RangeInt(
                            0, static_cast<std::int32_t>(scoring->_availableMultipliers.size())))];
            }
            want << '\n';
        }
        std::ostringstream got;
        ASSERT_EQ(PrintTrack(seed, got), 0);
        EXPECT_EQ(got.str(), want.str()) << "seed " << seed;
        // Equal text can't reveal a surplus draw made after the last segment, but the generator
        // state can.
        EXPECT_EQ(Engine::SharedRandom::State(), expected.GetState())
            << "nothing else draws at load";
    }
}

TEST_F(Track, PrintTrackIsTheSameOnEveryRunAndDiffersBetweenSeeds) {
    std::ostringstream a, b;
    PrintTrack(99, a);
    PrintTrack(99, b);
    EXPECT_EQ(a.str(), b.str());
    // The set folds equal deals together. Two seeds may land on the same track, so more than 4
    // distinct deals out of 8 is enough.
    std::set<std::string> deals;
    for (int seed = 0; seed < 8; ++seed) {
        std::ostringstream out;
        PrintTrack(seed, out);
        deals.insert(out.str());
    }
    EXPECT_GT(deals.size(), 4u);
}

TEST_F(Track, RecyclesOnlyPastEndPlusTenAndAtMostOnePerFrame) {
    Engine::SharedRandom::Seed(3);
    TrackManager& track = MakeTrack(content);
    Engine::GameObject& player = Engine::GameObject::Create("Player");
    roots.push_back(&player);
    track.SetPlayer(&player.GetTransform());
    TrackSegment* first = track.Segments()[0];
    // The end is read while the first segment is certain to exist; from here on, first serves only
    // as an address to compare.
    float end = End(*first).z;

    player.GetTransform().SetPosition({0, 0, end + 10.0f});
    Frames(1);
    EXPECT_EQ(track.Segments()[0], first) << "exactly +10 is not past";

    // Far enough ahead that the recycling condition holds again in the following frame, which
    // shows the limit of one per frame.
    player.GetTransform().SetPosition({0, 0, 1000.0f});
    Frames(1);
    EXPECT_EQ(track.Segments().size(), 9u) << "one recycled, its replacement comes next frame";
    EXPECT_NE(track.Segments()[0], first);
    // Within this frame the count goes from 9 to 10 by the spawn and back to 9 by the next
    // recycling.
    Frames(1);
    EXPECT_EQ(track.Segments().size(), 9u) << "one spawned, one more recycled";
    EXPECT_EQ(track.SpawnedSegments(), 9);

    track.ToggleMovement(false);
    // The first frame may still fill the gap from 9 to 10; the second would recycle again if the
    // stop were ignored.
    Frames(2);
    EXPECT_EQ(track.Segments().size(), 10u) << "no recycling while stopped";
}

TEST_F(Track, ResetBuildsANewTrackAndResumesRecyclingAFrameLater) {
    Engine::SharedRandom::Seed(3);
    TrackManager& track = MakeTrack(content);
    TrackSegment* first = track.Segments()[0];
    // Starts a speed ramp, so that the reset hits one still under way.
    EventManager::Get<GameEvent::OnSoftSlowDown>().Invoke();
    Frames(10);
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    EXPECT_EQ(track.CurrentSpeed(), 0.0f);
    EXPECT_FALSE(track.IsMoving());
    ASSERT_EQ(track.Segments().size(), 10u);
    EXPECT_NE(track.Segments()[0], first);
    // Movement comes back within these frames. A ramp that had survived the reset would have
    // lifted the speed above 0 by now.
    Frames(2);
    EXPECT_TRUE(track.IsMoving());
    EXPECT_EQ(track.CurrentSpeed(), 0.0f) << "the ramp was stopped";
    // Counting the children of the scene object catches old segments that left the manager's list
    // but were never destroyed; they would make it 20.
    EXPECT_EQ(track.GetGameObject().FindChild("Segments")->ChildCount(), 10u)
        << "the old segments are gone";
}

TEST_F(Track, SpeedRampsAreExactOutQuart) {
    Engine::SharedRandom::Seed(3);
    TrackManager& track = MakeTrack(content);
    EXPECT_EQ(track.CurrentSpeed(), 0.0f);
    EventManager::Get<GameEvent::OnSoftSlowDown>().Invoke();
    Seconds(2.5f);
    EXPECT_NEAR(track.CurrentSpeed(), 15.0f, 1e-4f);

    // This event drops the speed to -5 at once and climbs back to 15 over 2 seconds. After 1
    // second half the time is left, so out-quart gives 1 - 0.5^4 = 15/16 of the 20 to regain: -5 +
    // 18.75 = 13.75. The wider tolerance leaves room for the frame step.
    EventManager::Get<GameEvent::OnSlowDown>().Invoke();
    EXPECT_NEAR(track.CurrentSpeed(), -5.0f, 1e-6f);
    Seconds(1.0f);
    EXPECT_NEAR(track.CurrentSpeed(), -5.0f + 20.0f * (1.0f - 1.0f / 16.0f), 0.05f);
    Seconds(1.1f);
    EXPECT_NEAR(track.CurrentSpeed(), 15.0f, 1e-4f);

    track.Stop();
    Seconds(2.1f);
    EXPECT_NEAR(track.CurrentSpeed(), 0.0f, 1e-4f);
}

TEST_F(Track, CoinTrailsRunFromTheSplineStartToItsEnd) {
    PatternSettingsSO p;
    p.name = "Coins";
    // The first trail spreads 7 coins from 4 to 16, which is 6 gaps of 2, so coin 3 belongs at 4 +
    // 3 * 2 = 10. The second has only its two end coins and a non-zero arc.
    p.coins = {{1, 4, 16, 7, 0}, {0, 10, 20, 2, 2.0f}};
    RunnerSettingsSO s = OnePattern(p);
    TrackManager& track = MakeTrack(s);
    auto trails = track.Segments()[0]->GetGameObject().GetComponentsInChildren<CoinTrail>();
    ASSERT_EQ(trails.size(), 2u);
    const auto& coins = trails[0]->Coins();
    ASSERT_EQ(coins.size(), 7u);
    Vector3 origin = Start(*track.Segments()[0]);
    EXPECT_NEAR(coins.front()->GetTransform().Position().z - origin.z, 4.0f, 1e-4f);
    EXPECT_NEAR(coins.back()->GetTransform().Position().z - origin.z, 16.0f, 1e-4f);
    EXPECT_NEAR(coins[3]->GetTransform().Position().z - origin.z, 10.0f, 1e-3f);
    EXPECT_EQ(trails[1]->Coins().size(), 2u);
    EXPECT_NEAR(trails[1]->Coins().back()->GetTransform().Position().y,
                trails[1]->Coins().front()->GetTransform().Position().y, 1e-5f)
        << "an arc still ends level with its start";
}

// The path runs 3 units along z, then turns and runs 4 along x, so its legs differ in length and
// the total is 7.
TEST(TrackSegmentPath, GetPointAtClampsAndInterpolates) {
    RunnerFixture f;
    Engine::GameObject& root = Engine::GameObject::Create("Segment");
    f.roots.push_back(&root);
    Engine::GameObject& entries = Engine::GameObject::Create("Entries", &root);
    Engine::GameObject::Create("a", &entries).GetTransform().SetPosition({0, 0, 0});
    Engine::GameObject& b = Engine::GameObject::Create("b", &entries);
    b.GetTransform().SetPosition({0, 0, 3});
    b.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    Engine::GameObject::Create("c", &entries).GetTransform().SetPosition({4, 0, 3});
    auto& segment = root.AddComponent<TrackSegment>();
    EXPECT_NEAR(segment.WorldLength(), 7.0f, 1e-5f);

    Vector3 p;
    Quaternion r;
    segment.GetPointAt(-1, p, r);
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
    segment.GetPointAt(2, p, r);
    EXPECT_EQ(p, (Vector3{4, 0, 3}));
    // The parameter is shared equally between the legs, not by distance: 0.25 of two legs is half
    // of the first, so z is 1.5. Going by length would give 0.25 * 7 = 1.75.
    segment.GetPointAt(0.25f, p, r);
    EXPECT_NEAR(p.z, 1.5f, 1e-5f);
    float norm = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    EXPECT_NEAR(norm, 1.0f, 1e-5f);
    // Halfway between no turn and 90 degrees about y is 45 degrees, which tips the forward axis to
    // x = sin 45, about 0.707.
    EXPECT_NEAR((r * Vector3{0, 0, 1}).x, std::sin(3.14159265f / 4), 1e-3f) << "half way to 90";
    // Here the argument is a distance, so the full length of 7 lands on the last entry.
    segment.GetPointAtInWorldUnit(7.0f, p, r);
    EXPECT_EQ(p, (Vector3{4, 0, 3}));
}

}  // namespace
}  // namespace Velmora::Runner::Testing
