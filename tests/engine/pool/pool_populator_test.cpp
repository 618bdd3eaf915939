/*
 * Checks that a populator placed in a scene fills the pools it was told about once that scene has
 * loaded, and that unloading the scene empties them again. The scene is built by a registered
 * function, loaded through the fixture and inspected through idle counts and child counts.
 */
#include "engine/pool/pool_populator.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "tests/engine/pool/pool_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class PoolPopulatorTest : public ::testing::Test, public PoolFixture {};

TEST_F(PoolPopulatorTest, FillsItsTemplatesPoolsWhenTheSceneStarts) {
    PrefabRegistry::Register("Row", [](GameObject&) {});
    SceneRegistry::Register("Menu", [](Scene&) {
        GameObject& list = GameObject::Create("List");
        GameObject& pools = GameObject::Create("[Pools]");
        auto& populator = pools.AddComponent<PoolPopulator>();
        populator.Add("Spark", 2);
        // Given a parent of its own, so these three end up under the list, while the "Spark"
        // copies go under the populator's object.
        populator.Add("Row", 3, &list);
    });
    // Registering only stores the builder; nothing is made before the load.
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 0u);
    Scene& menu = Load("Menu");
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 2u);
    EXPECT_EQ(ObjectPool::IdleCount("Row"), 3u);
    // Root objects are listed in creation order: the list first, then the pools object.
    GameObject* list = menu.RootObjects().at(0);
    GameObject* pools = menu.RootObjects().at(1);
    EXPECT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(pools->ChildCount(), 2u) << "no parent given: under the populator";
    EXPECT_TRUE(TakeJournal().empty());

    // The idle copies hang under objects of this scene, so they are destroyed with it and must
    // leave the counts.
    SceneManager::UnloadAsync(menu);
    RunFrames(2);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 0u);
    EXPECT_EQ(ObjectPool::IdleCount("Row"), 0u);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
