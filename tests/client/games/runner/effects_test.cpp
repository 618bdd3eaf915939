/*
 * Plays the runner's particle bursts on a one-pattern course and checks where they appear, how
 * many particles they hold and whether they return to the object pool. Tests call Build, which
 * registers the effect prefabs, makes the track and player and starts the run, then step frames
 * until a burst shows up under the player or a track segment. The last test checks that effects
 * leave the shared random generator untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/games/runner/burst_effect.hpp"
#include "client/games/runner/runner_effects.hpp"
#include "engine/pool/object_pool.hpp"
#include "tests/client/games/runner/runner_fixture.hpp"

namespace Velmora::Runner::Testing {
namespace {

using Engine::ObjectPool;
using Engine::Vector3;

class Effects : public ::testing::Test, public RunnerFixture {
  protected:
    // Prefabs are registered before the track and player exist, so bursts can be served from the
    // start of the run. settings is filled before MakeTrack, which passes its address on to the
    // track.
    void Build(std::vector<TrackItem> items, std::vector<CoinTrailLayout> coins = {}) {
        Engine::GameObject& pool = Engine::GameObject::Create("Effects");
        roots.push_back(&pool);
        RunnerEffects::RegisterPrefabs(&pool);
        PatternSettingsSO p;
        p.name = "Course";
        p.items = std::move(items);
        p.coins = std::move(coins);
        p.ground = {{0, 40}};
        p.safePointSpacing = 0;
        settings = OnePattern(std::move(p));
        track = &MakeTrack(settings);
        player = &MakePlayer(*track, settings);
        Frames(1);
        StartRunning(*track, *player);
    }
    // Counts an effect only while it has live particles, so a burst object that is present but
    // finished does not appear in the result.
    static std::vector<BurstEffect*> Playing(const Engine::GameObject& under) {
        std::vector<BurstEffect*> playing;
        for (BurstEffect* e : under.GetComponentsInChildren<BurstEffect>())
            if (e->ParticleCount() > 0) playing.push_back(e);
        return playing;
    }

    RunnerSettingsSO settings;
    TrackManager* track = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(Effects, ACoinSparksOnThePlayerAndItsEffectGoesBackToThePoolWhenDone) {
    Build({}, {{1, 10, 12, 2, 0}});
    const std::size_t ready = ObjectPool::IdleCount(RunnerEffects::kCoin);
    ASSERT_GT(ready, 0u);
    for (int i = 0; i < 120 && scores.empty(); ++i) Frames(1);
    ASSERT_FALSE(scores.empty());
    auto sparks = Playing(player->GetGameObject());
    ASSERT_FALSE(sparks.empty());
    EXPECT_EQ(sparks.front()->GetTransform().LocalPosition(), (Vector3{0, 0.81f, 0.18f}));
    Seconds(1.0f);  // both coins taken, both bursts over
    EXPECT_EQ(scores.size(), 2u);
    EXPECT_TRUE(Playing(player->GetGameObject()).empty());
    EXPECT_EQ(ObjectPool::IdleCount(RunnerEffects::kCoin), ready) << "reused, none made anew";
}

TEST_F(Effects, ASmashedBumperBurstsIntoThirtyFiveChunksWhereItStood) {
    Build({{TrackItemKind::Bumper, 1, 20}});
    // The player's box reaches 0.5 ahead of its centre, so the loop ends with its front at 19, one
    // unit before the bumper at 20. The cap of 600 frames is ten seconds.
    for (int i = 0; i < 600 && player->GetTransform().Position().z + 0.5f < 19.0f; ++i) Frames(1);
    player->Slide();
    Engine::GameObject& segment = track->Segments().front()->GetGameObject();
    std::vector<BurstEffect*> chunks;
    for (int i = 0; i < 30 && chunks.empty(); ++i) {
        Frames(1);
        chunks = Playing(segment);
    }
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks.front()->ParticleCount(), 35u);
    EXPECT_NEAR(chunks.front()->GetTransform().LocalPosition().z, 20.0f, 1e-4f);
}

TEST_F(Effects, EffectsLeaveTheMatchGeneratorAlone) {
    Build({});
    Engine::SharedRandom::Seed(7);
    // Taken after seeding and before the bursts, so a single draw by an effect would make the
    // later comparison fail.
    const auto untouched = Engine::SharedRandom::State();
    for (auto name : {RunnerEffects::kCoin, RunnerEffects::kBonus, RunnerEffects::kBumperSmash,
                      RunnerEffects::kHit})
        ASSERT_NE(BurstEffect::PlayFromPool(name, &player->GetGameObject(), {}), nullptr) << name;
    Frames(10);
    EXPECT_TRUE(Engine::SharedRandom::State() == untouched)
        << "every client must keep drawing the same track";
    EXPECT_EQ(BurstEffect::PlayFromPool("NoSuchEffect", nullptr, {}), nullptr);
}

}  // namespace
}  // namespace Velmora::Runner::Testing
