/*
 * Exercises the object pool through its static calls: taking instances, giving them back, filling
 * pools ahead of time and clearing them. The checks cover which instance comes out, how it is
 * placed, which hooks it hears and what happens to objects the pool did not make. Instances come
 * from the fixture's "Spark" prefab, whose probes write hook names into a journal that the tests
 * take and compare. Pools are shared by the whole process, so the fixture empties them around each
 * test.
 */
#include "engine/pool/object_pool.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/pool/pool_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// Both quaternions must have unit length, as the dot product is then the cosine of half the angle
// between the rotations. The tolerance of 1e-4 lets through a difference of about 1.6 degrees.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // q and -q are the same rotation.
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                actual.w * expected.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4);
}

class ObjectPoolTest : public ::testing::Test, public PoolFixture {};

TEST_F(ObjectPoolTest, ReuseHandsOutTheInstanceReleasedLastThenNewCopies) {
    GameObject* first = ObjectPool::Reuse("Spark");
    GameObject* second = ObjectPool::Reuse("Spark");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "nothing idle yet: two copies";
    EXPECT_EQ(first->Name(), "Spark");
    EXPECT_EQ(second->Name(), "Spark");

    ObjectPool::Release(first);
    // Released last, so it is handed out first; "first" follows, and the third call finds nothing
    // idle and makes a new copy.
    ObjectPool::Release(second);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 2u);
    EXPECT_EQ(ObjectPool::Reuse("Spark"), second);
    EXPECT_EQ(ObjectPool::Reuse("Spark"), first);
    GameObject* third = ObjectPool::Reuse("Spark");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_TRUE(first->ActiveSelf() && second->ActiveSelf() && third->ActiveSelf());
}

TEST_F(ObjectPoolTest, ReleaseDeactivatesAndRestoresTheTemplateRotationAndScale) {
    GameObject* spark =
        ObjectPool::Reuse("Spark", Vector3{1, 2, 3}, Quaternion::AngleAxis(90, {0, 1, 0}));
    ASSERT_NE(spark, nullptr);
    ExpectNear(spark->GetTransform().Position(), {1, 2, 3});
    // Scale and rotation are both moved away from the template's values, so finding those again
    // proves that Release put them back.
    spark->GetTransform().SetLocalScale({7, 7, 7});
    spark->GetTransform().Rotate({0, 0, 45});

    ObjectPool::Release(spark);
    EXPECT_FALSE(spark->ActiveSelf());
    ExpectSameRotation(spark->GetTransform().LocalRotation(), kTemplateRotation);
    ExpectNear(spark->GetTransform().LocalScale(), kTemplateScale);
    // The position is left as it was.
    ExpectNear(spark->GetTransform().Position(), {1, 2, 3});
}

TEST_F(ObjectPoolTest, ReusedInstanceIsPlacedLikeANewCopy) {
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    GameObject* spark = ObjectPool::Reuse("Spark", Vector3{1, 1, 0}, Quaternion{});
    ASSERT_NE(spark, nullptr);
    ObjectPool::Release(spark);

    // The overload that takes only a parent uses the template's own local position (0, 0, 5).
    // Neither the earlier placement at (1, 1, 0) nor the holder's offset of 10 may leak into it.
    ASSERT_EQ(ObjectPool::Reuse("Spark", &holder), spark);
    EXPECT_EQ(spark->Parent(), &holder);
    ExpectNear(spark->GetTransform().LocalPosition(), kTemplatePosition);
    ObjectPool::Release(spark);

    Quaternion turned = Quaternion::AngleAxis(60, {0, 0, 1});
    // An explicit null parent takes the instance out from under the holder. Otherwise it would
    // still hang there after the release, as the placement is checked in world space and the
    // parent separately.
    ASSERT_EQ(ObjectPool::Reuse("Spark", Vector3{3, 4, 0}, turned, nullptr), spark);
    EXPECT_EQ(spark->Parent(), nullptr);
    ExpectNear(spark->GetTransform().Position(), {3, 4, 0});
    ExpectSameRotation(spark->GetTransform().Rotation(), turned);
    EXPECT_TRUE(spark->ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, ObjectsNoPoolMadeAreDestroyedOnRelease) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        GameObject* (*make)();
    };
    const Case cases[] = {
        {"a plain object", [] { return &GameObject::Create("Other"); }},
        {"a hand-made object named like a template", [] { return &GameObject::Create("Spark"); }},
        {"a copy made without the pool", [] { return World::Instantiate("Spark"); }},
        {"an instance of a pool that was cleared",
         [] {
             // Clear runs while the instance is still handed out. The pool then no longer knows
             // it, and a later Release treats it like a foreign object.
             GameObject* spark = ObjectPool::Reuse("Spark");
             ObjectPool::Clear();
             return spark;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = c.make();
        ASSERT_NE(object, nullptr);
        // Taken before the release, because the raw pointer may be read only until the frame ends.
        // The reference can still be asked afterwards.
        ObjectRef<GameObject> ref = object->Ref();
        ObjectPool::Release(object);
        // Destruction is only marked at this point; the object itself goes when the frame
        // finishes.
        EXPECT_TRUE(object->IsDestroyed());
        RunFrames(1);
        EXPECT_FALSE(ref) << "gone at the end of the frame";
        // A matching name is not enough to enter the pool, as the hand-made "Spark" case shows.
        EXPECT_EQ(ObjectPool::IdleCount("Spark"), 0u);
    }
}

TEST_F(ObjectPoolTest, ReleasingTwiceDoesNotHandTheInstanceOutTwice) {
    GameObject* spark = ObjectPool::Reuse("Spark");
    ObjectPool::Release(spark);
    // The second release must change nothing. Were the instance listed as idle twice, the two
    // Reuse calls below would give the same object to two users.
    ObjectPool::Release(spark);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 1u);
    GameObject* first = ObjectPool::Reuse("Spark");
    GameObject* second = ObjectPool::Reuse("Spark");
    EXPECT_EQ(first, spark);
    EXPECT_NE(second, spark);
    EXPECT_FALSE(spark->IsDestroyed());
}

TEST_F(ObjectPoolTest, PopulateMakesIdleInstancesThatWakeOnlyWhenReused) {
    GameObject& parent = GameObject::Create("Pools");
    ObjectPool::Populate("Spark", 3, &parent);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 3u);
    ASSERT_EQ(parent.ChildCount(), 3u);
    for (GameObject* idle : parent.Children()) {
        EXPECT_EQ(idle->Name(), "Spark");
        EXPECT_FALSE(idle->ActiveSelf());
    }
    // The journal stays empty although each copy carries probes: inactive instances get no Awake
    // until they are first handed out.
    EXPECT_TRUE(TakeJournal().empty()) << "idle instances do not wake";

    GameObject* reused = ObjectPool::Reuse("Spark", &parent);
    // Populated copies leave in the same last-in, first-out order as released ones, so the last of
    // the three children goes first.
    EXPECT_EQ(reused, &parent.Child(2)) << "the last one populated";
    // The trail child is inactive, so it gets no Awake or OnEnable but still hears OnReuse.
    EXPECT_EQ(TakeJournal(),
              (Lines{"spark.Awake", "spark.OnEnable", "spark.OnReuse", "trail.OnReuse"}));
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 2u);

    // Zero and negative counts add nothing and remove nothing.
    ObjectPool::Populate("Spark", 0, &parent);
    ObjectPool::Populate("Spark", -2, &parent);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 2u);
}

TEST_F(ObjectPoolTest, PoolablesHearOfReuseAfterActivationAndOfReleaseBeforeIt) {
    GameObject* spark = ObjectPool::Reuse("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(TakeJournal(),
              (Lines{"spark.Awake", "spark.OnEnable", "spark.OnReuse", "trail.OnReuse"}))
        << "a new copy is handed out like a reused one; the inactive child hears too";

    // OnRelease comes before OnDisable, so a component can still clean up while its object is
    // active.
    ObjectPool::Release(spark);
    EXPECT_EQ(TakeJournal(), (Lines{"spark.OnRelease", "trail.OnRelease", "spark.OnDisable"}));

    ObjectPool::Reuse("Spark");
    // No Awake this time: it runs once in an instance's life, so state to be reset on each use
    // belongs in OnReuse.
    EXPECT_EQ(TakeJournal(), (Lines{"spark.OnEnable", "spark.OnReuse", "trail.OnReuse"}));
}

// An unregistered name is no error for the caller: both Reuse overloads give null, Populate adds
// nothing and the template rotation is the identity.
TEST_F(ObjectPoolTest, ATemplateThatCannotBeBuiltGivesNothing) {
    EXPECT_EQ(ObjectPool::Reuse("Missing"), nullptr);
    EXPECT_EQ(ObjectPool::Reuse("Missing", Vector3{}, Quaternion{}), nullptr);
    ObjectPool::Populate("Missing", 2);
    EXPECT_EQ(ObjectPool::IdleCount("Missing"), 0u);
    ExpectSameRotation(ObjectPool::TemplateRotation("Missing"), Quaternion{});
}

TEST_F(ObjectPoolTest, TypedReuseReturnsTheComponentOrGivesTheInstanceBack) {
    PoolProbe* probe = ObjectPool::Reuse<PoolProbe>("Spark", Vector3{1, 0, 0}, Quaternion{});
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetGameObject().Name(), "Spark");
    ExpectNear(probe->GetTransform().Position(), {1, 0, 0});

    // The first instance is still in use, so this call makes a second copy, finds no such
    // component on it and releases it. That leaves one idle instance instead of a lost active one.
    EXPECT_EQ(ObjectPool::Reuse<NotPoolable>("Spark"), nullptr);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 1u) << "the instance without one went back";
}

TEST_F(ObjectPoolTest, TemplateRotationIsTheRootRotationThePrefabGives) {
    ExpectSameRotation(ObjectPool::TemplateRotation("Spark"), kTemplateRotation);
    EXPECT_TRUE(TakeJournal().empty()) << "learning it wakes nothing";
    // Placed with another rotation on purpose: the answer must come from the prefab and not from
    // the latest instance.
    GameObject* spark = ObjectPool::Reuse("Spark", Vector3{}, Quaternion::AngleAxis(10, {1, 0, 0}));
    ASSERT_NE(spark, nullptr);
    ExpectSameRotation(ObjectPool::TemplateRotation("Spark"), kTemplateRotation);
}

TEST_F(ObjectPoolTest, InstancesDestroyedWithTheirSceneDropOut) {
    SceneRegistry::Register("Level", [](Scene&) { GameObject::Create("Holder"); });
    Scene& level = Load("Level");
    GameObject* holder = level.RootObjects().at(0);
    // The holder belongs to the level, so its children die with the scene, whether idle or handed
    // out.
    ObjectPool::Populate("Spark", 2, holder);
    GameObject* inUse = ObjectPool::Reuse("Spark", holder);
    ObjectPool::Reuse("Spark", holder);
    // From here one instance is idle and the other still handed out, which puts both states
    // through the unload.
    ObjectPool::Release(inUse);
    ObjectRef<GameObject> inUseRef = inUse->Ref();
    ASSERT_EQ(ObjectPool::IdleCount("Spark"), 1u);

    SceneManager::UnloadAsync(level);
    RunFrames(2);
    // Proves the object is really gone, so the zero idle count below means that the pool dropped a
    // dead entry.
    ASSERT_FALSE(inUseRef);
    EXPECT_EQ(ObjectPool::IdleCount("Spark"), 0u);

    // Throws away the lines written so far, so that the front line below belongs to the new copy.
    TakeJournal();
    GameObject* fresh = ObjectPool::Reuse("Spark");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(TakeJournal().front(), "spark.Awake") << "a new copy, not a dead one";
    // The pool must still take and return instances after losing its old ones.
    ObjectPool::Release(fresh);
    EXPECT_EQ(ObjectPool::Reuse("Spark"), fresh);
}

TEST_F(ObjectPoolTest, AnIdleInstanceDestroyedThisFrameIsNotHandedOut) {
    GameObject* spark = ObjectPool::Reuse("Spark");
    ObjectPool::Release(spark);
    // No frame runs after this, so the object still exists and is only marked. Reuse has to look
    // at that mark as well as at whether the object is there.
    World::Destroy(*spark);
    GameObject* next = ObjectPool::Reuse("Spark");
    EXPECT_NE(next, spark);
    EXPECT_FALSE(next->IsDestroyed());
}

}  // namespace
}  // namespace Velmora::Engine::Testing
