/*
 * Checks that a VFXPooledObject releases its target when its particles stop. StopParticles calls
 * the hook by hand in place of a particle layer; the component then hands the object set through
 * SetGameObjectToRelease to the pool, or has it destroyed if no pool made it.
 */
#include "client/core/utils/vfx_pooled_object.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "tests/client/core/utils/engine_fixture.hpp"

namespace Velmora::Testing {
namespace {

using Engine::GameObject;
using Engine::ObjectPool;

class VFXPooledObjectTest : public ::testing::Test, public EngineFixture {
  protected:
    VFXPooledObjectTest() {
        // The effect sits on a child; the pooled object is the root.
        Engine::PrefabRegistry::Register("Blast", [](GameObject& root) {
            GameObject& effect = GameObject::Create("Particles", &root);
            // The root is released, not the child that carries the component, so the whole effect
            // goes back as one object.
            effect.AddComponent<VFXPooledObject>().SetGameObjectToRelease(&root);
        });
    }

    // What the particle layer does when an effect has stopped.
    static void StopParticles(GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            object.ComponentAt(i).OnParticlesStopped();
    }
};

TEST_F(VFXPooledObjectTest, StoppedParticlesGiveTheObjectBackToItsPool) {
    GameObject* blast = ObjectPool::Reuse("Blast", Engine::Vector3{1, 2, 0}, Engine::Quaternion{});
    ASSERT_NE(blast, nullptr);
    StopParticles(*blast->FindChild("Particles"));
    EXPECT_FALSE(blast->ActiveSelf());
    EXPECT_FALSE(blast->IsDestroyed());
    EXPECT_EQ(ObjectPool::IdleCount("Blast"), 1u);
    // Getting the same pointer back shows that the object was reused and not built again.
    EXPECT_EQ(ObjectPool::Reuse("Blast"), blast);
}

TEST_F(VFXPooledObjectTest, AnEffectNoPoolMadeIsDestroyedAndAnUnsetOneReleasesNothing) {
    // Created directly and not through ObjectPool::Reuse, so there is no pool to take it back.
    GameObject& loose = GameObject::Create("Loose");
    loose.AddComponent<VFXPooledObject>().SetGameObjectToRelease(&loose);
    GameObject& unset = GameObject::Create("Unset");
    // With no target set, the hook must leave even its own object alone.
    unset.AddComponent<VFXPooledObject>();

    StopParticles(loose);
    StopParticles(unset);
    EXPECT_TRUE(loose.IsDestroyed());
    EXPECT_FALSE(unset.IsDestroyed());
    EXPECT_TRUE(unset.ActiveSelf());
}

}  // namespace
}  // namespace Velmora::Testing
