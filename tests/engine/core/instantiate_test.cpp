/*
 * Checks how a factory registered under a name becomes live objects through World::Instantiate.
 * The fixture registers one prefab whose probes write to a shared journal, and the tests compare
 * that journal with the expected order of factory, Awake, OnEnable and Start. Further tests cover
 * placement under a parent, inactive roots and parents, nested instantiation and an unregistered
 * name. Taking the journal empties it, so a later expectation sees just what was written since.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

class InstantiateTest : public ::testing::Test, public EngineFixture {
  protected:
    InstantiateTest() {
        // Components are added as root, glow, root2, while hierarchy order is root, root2, glow,
        // so the tests can tell which of the two orders a hook follows. The lambda captures this,
        // and EngineFixture clears the registry in its destructor body, before the journal is
        // destroyed.
        PrefabRegistry::Register("Bubble", [this](GameObject& root) {
            root.AddComponent<Probe>(journal, "root");
            GameObject& glow = GameObject::Create("Glow", &root);
            glow.AddComponent<Probe>(journal, "glow");
            root.AddComponent<Probe>(journal, "root2");
            glow.GetTransform().SetLocalPosition({0, 1, 0});
            journal.Add("factory done");
        });
    }
};

TEST_F(InstantiateTest, WakeAndEnableRunInsideTheCallInHierarchyOrderAfterTheFactory) {
    GameObject* copy = World::Instantiate("Bubble");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(journal.Take(), (Lines{"factory done", "root.Awake", "root.OnEnable", "root2.Awake",
                                     "root2.OnEnable", "glow.Awake", "glow.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(journal.Only("Start"), (Lines{"root.Start", "glow.Start", "root2.Start"}))
        << "Start follows creation order";
}

TEST_F(InstantiateTest, CopiesAreNamedExactlyLikeThePrefab) {
    GameObject* first = World::Instantiate("Bubble");
    GameObject* second = World::Instantiate("Bubble");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), "Bubble");
    EXPECT_EQ(second->Name(), "Bubble");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->FindChild("Glow")->Name(), "Glow");
}

TEST_F(InstantiateTest, PlacedCopyUnderParentGetsWorldPositionAndRotation) {
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    GameObject* copy = World::Instantiate("Bubble", Vector3{3, 4, 0},
                                          Quaternion::AngleAxis(90, {0, 0, 1}), &holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &holder);
    Vector3 position = copy->GetTransform().Position();
    EXPECT_NEAR(position.x, 3, 1e-5);
    EXPECT_NEAR(position.y, 4, 1e-5);
    // The requested position is in world space, so under a holder at x = 10 the local x becomes 3
    // - 10 = -7.
    EXPECT_NEAR(copy->GetTransform().LocalPosition().x, -7, 1e-5);
    // The child at local (0, 1) is turned by the root's 90 degrees.
    Vector3 glow = copy->FindChild("Glow")->GetTransform().Position();
    // A quarter turn about z takes (0, 1) to (-1, 0), and adding the root's (3, 4) gives (2, 4).
    EXPECT_NEAR(glow.x, 2, 1e-5);
    EXPECT_NEAR(glow.y, 4, 1e-5);
}

TEST_F(InstantiateTest, InactivePrefabRootWakesNothingUntilActivated) {
    PrefabRegistry::Register("Hidden", [this](GameObject& root) {
        root.AddComponent<Probe>(journal, "hidden");
        root.SetActive(false);
    });
    GameObject* copy = World::Instantiate("Hidden");
    ASSERT_NE(copy, nullptr);
    // This factory writes no line of its own, so an empty journal means that no hook ran.
    EXPECT_TRUE(journal.lines.empty());
    copy->SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(InstantiateTest, UnderInactiveParentTheCopyWaitsForTheParent) {
    GameObject& parent = GameObject::Create("Parent");
    parent.SetActive(false);
    World::Instantiate("Bubble", &parent);
    journal.Take();  // the factory line
    RunFrames(1);
    EXPECT_TRUE(journal.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal.Count("glow.Awake"), 1);
}

// Instantiates a prefab from its own Awake.
class Nester : public Component {
  public:
    void Awake() override { inner = World::Instantiate("Bubble", &GetGameObject()); }
    GameObject* inner = nullptr;
};

TEST_F(InstantiateTest, InstantiateFromAwakeAndFromAFactoryBothWakeSynchronously) {
    PrefabRegistry::Register("Outer", [](GameObject& root) { root.AddComponent<Nester>(); });
    GameObject* outer = World::Instantiate("Outer");
    ASSERT_NE(outer, nullptr);
    // No frame has run yet, so the inner copy must have been enabled within the outer Instantiate
    // call.
    EXPECT_EQ(journal.Count("glow.OnEnable"), 1);

    journal.Take();
    // The wrapper root is not awake while its factory runs, so the nested copy holds its hooks
    // back until the outer root wakes. The wrapper carries no probe, so the expected list equals
    // that of a plain Bubble.
    PrefabRegistry::Register("Wrapper",
                             [](GameObject& root) { World::Instantiate("Bubble", &root); });
    World::Instantiate("Wrapper");
    EXPECT_EQ(journal.Take(), (Lines{"factory done", "root.Awake", "root.OnEnable", "root2.Awake",
                                     "root2.OnEnable", "glow.Awake", "glow.OnEnable"}))
        << "a copy made inside a factory wakes with the outer copy, not before the outer factory "
           "ends";
}

TEST_F(InstantiateTest, UnknownPrefabGivesNullAndAnError) {
    // The fixture does not reset the error count, so the test compares against a value read
    // beforehand.
    int errors = Log::ErrorCount();
    EXPECT_EQ(World::Instantiate("Missing"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
