/*
 * Checks one particle's motion, ageing and removal in a ParticleBurst, and the spread of the
 * burst's random numbers.
 */
#include "engine/particles/particle_burst.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velmora::Engine {
namespace {

TEST(ParticleBurstTest, ParticlesFallUnderTheAccelerationAndGoAtTheEndOfTheirLife) {
    ParticleBurst burst(0.5f);
    burst.Add({1, 2, 0}, {2, 0, 0});
    // Velocity changes before position: y speed becomes -4 * 0.25 = -1, then height 2 - 1 * 0.25 =
    // 1.75. Moving with the old speed would leave it at 2.
    burst.Step(0.25f, {0, -4, 0});
    ASSERT_EQ(burst.Count(), 1u);
    const ParticleBurst::Particle& p = burst.Particles().front();
    EXPECT_FLOAT_EQ(p.velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(p.position.x, 1.5f);
    EXPECT_FLOAT_EQ(p.position.y, 1.75f);
    EXPECT_FLOAT_EQ(burst.LifeFraction(p), 0.5f);
    // Halfway through its life, the blend from 0.2 to 0 gives 0.1.
    EXPECT_FLOAT_EQ(burst.OverLife(p, 0.2f, 0.0f), 0.1f);
    burst.Step(0.25f, {0, -4, 0});
    EXPECT_TRUE(burst.Empty()) << "gone exactly at the end of its life";
}

TEST(ParticleBurstTest, ItsRandomnessStaysInTheUnitRange) {
    ParticleBurst burst;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        float value = burst.Random01();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(highest, 1.0f);
    // Guards against a generator that stays in range but covers just a part of it.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
}  // namespace Velmora::Engine
