/*
 * Checks PoolObject, which keeps idle objects in a queue and finds pools by template name through
 * a static map. Objects come out through GetObject, go back through Return, which finds the pool
 * by the object's name, and are handed out again oldest first. Pools come about in two ways:
 * authored in a scene, as AuthoredPool does, or made on demand when GetObject is given a Template.
 * The later tests cover entries that went stale in the queue: reactivated, returned twice or
 * destroyed.
 */
#include "client/core/utils/pool_object.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "tests/client/core/utils/engine_fixture.hpp"

namespace Velmora::Testing {
namespace {

using Engine::GameObject;
using Engine::ObjectRef;

class PoolObjectTest : public ::testing::Test, public EngineFixture {
  protected:
    // The base fixture has already cleared the registries by the time this body runs, so the
    // prefabs registered here stay. Their builders do nothing, as the tests only need objects with
    // the right names.
    PoolObjectTest() {
        for (const char* name : {"Bubble0", "Bubble1", "Bubble2"}) {
            Engine::PrefabRegistry::Register(name, [](GameObject&) {});
        }
        // Pools made on demand are expected under the object with this name.
        pools = &GameObject::Create("[Pools]");
    }

    // A pool as scenes author it: a PoolObject with its template set before it wakes.
    PoolObject& AuthoredPool(const std::string& templateName) {
        // Waking waits for EndBuild. Without this bracket the component could wake before
        // SetTemplate, with no name to register under.
        Engine::World::BeginBuild();
        GameObject& holder = GameObject::Create(templateName + " pool", pools);
        auto& pool = holder.AddComponent<PoolObject>();
        pool.SetTemplate(templateName);
        Engine::World::EndBuild({&holder});
        return pool;
    }

    GameObject* pools = nullptr;
};

TEST_F(PoolObjectTest, HandsOutIdleObjectsFirstInFirstOut) {
    PoolObject& pool = AuthoredPool("Bubble0");
    ASSERT_EQ(PoolObject::Registered("Bubble0"), &pool);

    GameObject* first = PoolObject::GetObject("Bubble0");
    GameObject* second = PoolObject::GetObject("Bubble0");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "nothing returned yet: two objects";
    for (GameObject* made : {first, second}) {
        EXPECT_EQ(made->Name(), "Bubble0");
        EXPECT_EQ(made->Parent(), &pool.GetGameObject());
        EXPECT_TRUE(made->ActiveSelf());
    }

    // The order of the two returns decides the order of the next two gets.
    PoolObject::Return(first);
    PoolObject::Return(second);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(PoolObject::GetObject("Bubble0"), first) << "the first one returned";
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(PoolObject::GetObject("Bubble0"), second);
}

TEST_F(PoolObjectTest, GettingByTemplateMakesAPoolUnderPoolsOnce) {
    GameObject* bubble = PoolObject::GetObject(PoolObject::Template{"Bubble1"});
    ASSERT_NE(bubble, nullptr);
    PoolObject* pool = PoolObject::Registered("Bubble1");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetGameObject().Name(), "Bubble1");
    EXPECT_EQ(pool->GetGameObject().Parent(), pools);
    EXPECT_EQ(bubble->Parent(), &pool->GetGameObject());

    // The second get by Template must find the pool that the first one registered; a second pool
    // would show as another child of "[Pools]".
    PoolObject::Return(bubble);
    EXPECT_EQ(PoolObject::GetObject(PoolObject::Template{"Bubble1"}), bubble);
    EXPECT_EQ(pools->ChildCount(), 1u) << "the registered pool is used again";
    EXPECT_NE(PoolObject::GetObject("Bubble1"), nullptr);
}

// A plain name only looks up pools; unlike a Template, it never makes one.
TEST_F(PoolObjectTest, AnUnregisteredNameIsLoggedAndGivesNothing) {
    AuthoredPool("Bubble0");
    EXPECT_EQ(PoolObject::GetObject("Bubble7"), nullptr);
    EXPECT_NE(LogText().find("Pool with name Bubble7 not found"), std::string::npos) << LogText();
    EXPECT_EQ(PoolObject::RegisteredCount(), 1u) << "no pool is made for a name";
}

TEST_F(PoolObjectTest, AReturnedObjectWhoseNameMatchesNoPoolStaysInactiveAndOutOfEveryPool) {
    PoolObject& zero = AuthoredPool("Bubble0");
    PoolObject& one = AuthoredPool("Bubble1");
    GameObject& stray = GameObject::Create("Stray");
    PoolObject::Return(&stray);
    // Returning null is accepted and changes nothing.
    PoolObject::Return(nullptr);
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_FALSE(stray.IsDestroyed());
    EXPECT_EQ(zero.QueuedCount(), 0u);
    EXPECT_EQ(one.QueuedCount(), 0u);
    EXPECT_NE(PoolObject::GetObject("Bubble0"), &stray);
}

TEST_F(PoolObjectTest, AnObjectStillActiveIsPassedOverOnceWhenOthersWait) {
    struct Case {
        const char* what;
        int returned;          // objects returned, in order 0, 1, ...
        bool reactivateFirst;  // the first returned is activated again while it waits
        int expected;          // index of the object handed out
        std::size_t leftQueued;
    };
    // With objects 0 and 1 queued and 0 active again, 0 is dropped from the queue and 1 is handed
    // out, leaving none. With only 0 queued, it is handed out although it is active. In the plain
    // case 0 goes out and 1 stays queued.
    const Case cases[] = {
        {"idle first object", 2, false, 0, 1},
        {"active first object, another waits", 2, true, 1, 0},
        {"active first object, nothing else waits", 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolObject& pool = AuthoredPool("Bubble2");
        std::vector<GameObject*> made;
        for (int i = 0; i < c.returned; ++i) made.push_back(PoolObject::GetObject("Bubble2"));
        for (GameObject* m : made) PoolObject::Return(m);
        // Activating the object directly leaves its place in the queue, which makes the entry
        // stale.
        if (c.reactivateFirst) made[0]->SetActive(true);
        EXPECT_EQ(PoolObject::GetObject("Bubble2"), made[c.expected]);
        EXPECT_EQ(pool.QueuedCount(), c.leftQueued);
    }
}

TEST_F(PoolObjectTest, ReturningTwiceDoesNotHandOneObjectToTwoCallers) {
    AuthoredPool("Bubble0");
    GameObject* first = PoolObject::GetObject("Bubble0");
    GameObject* second = PoolObject::GetObject("Bubble0");
    PoolObject::Return(first);
    PoolObject::Return(second);
    // The first object is already waiting when it is returned again; the next two gets must still
    // give two different objects.
    PoolObject::Return(first);
    GameObject* a = PoolObject::GetObject("Bubble0");
    GameObject* b = PoolObject::GetObject("Bubble0");
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second) << "the queued copy of the active first one is passed over";
}

TEST_F(PoolObjectTest, DestroyingAnyPoolObjectEmptiesTheNameMap) {
    PoolObject& zero = AuthoredPool("Bubble0");
    AuthoredPool("Bubble1");
    ASSERT_EQ(PoolObject::RegisteredCount(), 2u);

    Engine::World::Destroy(zero.GetGameObject());
    // The destroy is carried through by the frame, and the map is emptied with it, including the
    // entry for Bubble1, whose pool was not touched.
    RunFrames(1);
    EXPECT_EQ(PoolObject::RegisteredCount(), 0u);
    EXPECT_EQ(PoolObject::GetObject("Bubble1"), nullptr)
        << "its pool object lives but is forgotten";

    PoolObject& again = AuthoredPool("Bubble1");
    EXPECT_EQ(PoolObject::Registered("Bubble1"), &again) << "a new pool registers when it wakes";
}

TEST_F(PoolObjectTest, ObjectsDestroyedWhileTheyWaitAreNotHandedOut) {
    PoolObject& pool = AuthoredPool("Bubble0");
    GameObject* gone = PoolObject::GetObject("Bubble0");
    GameObject* dying = PoolObject::GetObject("Bubble0");
    PoolObject::Return(gone);
    PoolObject::Return(dying);
    // Two stages are covered: gone has a whole frame in which to be removed, while dying is only
    // marked as destroyed when the next get runs.
    Engine::World::Destroy(*gone);
    RunFrames(1);
    Engine::World::Destroy(*dying);

    GameObject* handed = PoolObject::GetObject("Bubble0");
    ASSERT_NE(handed, nullptr);
    EXPECT_NE(handed, dying);
    EXPECT_FALSE(handed->IsDestroyed());
    // One get drops both dead entries and then makes a new object, so nothing stays queued.
    EXPECT_EQ(pool.QueuedCount(), 0u);
}

}  // namespace
}  // namespace Velmora::Testing
