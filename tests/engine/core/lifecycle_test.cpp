/*
 * Pins down when and in what order the engine calls a component's hooks, from Awake to OnDestroy.
 * Probes write their hook calls into a shared journal as id.Hook; a test changes the world, runs
 * whole frames and compares the lines. Waking and enabling happen inside the call that makes a
 * component active, whereas Start and the updates wait for the frame's passes, and destruction
 * waits for the end of the frame. Take() also empties the journal, so a later check sees only what
 * came after it, while Only() and Count() leave the lines in place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

// The journal, the engine and RunFrames come from EngineFixture; gtest builds a new fixture object
// for each test.
class LifecycleTest : public ::testing::Test, public EngineFixture {};

TEST_F(LifecycleTest, AddedToActiveObjectWakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Probe>(journal, "a");
    EXPECT_EQ(journal.Take(), (Lines{"a.Awake", "a.OnEnable"}));

    RunFrames(2);
    EXPECT_EQ(journal.Only("Start"), Lines{"a.Start"});
    EXPECT_LT(journal.IndexOf("a.Start"), journal.IndexOf("a.Update"));
    // The filter compares the whole hook name: LateUpdate ran twice as well, yet adds nothing to
    // this list.
    EXPECT_EQ(journal.Only("Update"), (Lines{"a.Update", "a.Update"}));
    EXPECT_EQ(journal.Only("LateUpdate").size(), 2u);
}

TEST_F(LifecycleTest, ComponentOnInactiveHierarchyWakesOnlyWhenItFirstBecomesActive) {
    GameObject& parent = GameObject::Create("Parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("Child", &parent);
    auto& probe = child.AddComponent<Probe>(journal, "c");
    RunFrames(3);
    EXPECT_TRUE(journal.lines.empty()) << "nothing may run while the parent is inactive";
    EXPECT_FALSE(probe.IsAwake());

    // The child's own flag goes off before the parent's comes on, so from here the child alone
    // holds the probe back. A component wakes only when its object and the parents above it are
    // active.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(journal.lines.empty()) << "the child itself is still inactive";

    child.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"c.Awake", "c.OnEnable"}));

    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"c.OnDisable", "c.OnEnable"})) << "Awake runs once only";
}

TEST_F(LifecycleTest, DisabledComponentWakesWithItsObjectButIsNotEnabledOrUpdated) {
    GameObject& object = GameObject::Create("A");
    object.SetActive(false);
    auto& probe = object.AddComponent<Probe>(journal, "a");
    // The object has to be inactive here. On an active one AddComponent would already have run
    // Awake and OnEnable before the probe could be disabled.
    probe.SetEnabled(false);
    object.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), Lines{"a.Awake"});

    // Start was held back along with OnEnable, so it runs in the first frame after enabling, not
    // in the frame after Awake.
    probe.SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesInHierarchyOrder) {
    GameObject& root = GameObject::Create("Root");
    root.SetActive(false);
    GameObject& first = GameObject::Create("First", &root);
    GameObject& grandchild = GameObject::Create("Grandchild", &first);
    GameObject& second = GameObject::Create("Second", &root);
    // Probes are added in the order root, second, grandchild, first, which differs from the
    // expected order, so a cascade that followed component creation would fail. The walk is depth
    // first with parents ahead of children: root, first, grandchild, second.
    root.AddComponent<Probe>(journal, "root");
    second.AddComponent<Probe>(journal, "second");
    grandchild.AddComponent<Probe>(journal, "grandchild");
    first.AddComponent<Probe>(journal, "first");

    root.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"root.Awake", "root.OnEnable", "first.Awake", "first.OnEnable",
                                     "grandchild.Awake", "grandchild.OnEnable", "second.Awake",
                                     "second.OnEnable"}));
    // Deactivation walks the tree in the same order as activation, parent first, not in reverse.
    root.SetActive(false);
    EXPECT_EQ(journal.Take(), (Lines{"root.OnDisable", "first.OnDisable", "grandchild.OnDisable",
                                     "second.OnDisable"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderNotHierarchyOrder) {
    GameObject& late = GameObject::Create("Late");
    GameObject& early = GameObject::Create("Early");
    // Puts the object made second ahead of the other among its siblings, so that hierarchy order
    // and creation order disagree and the result shows which one the update pass follows.
    early.SetSiblingIndex(0);
    late.AddComponent<Probe>(journal, "made-first");
    early.AddComponent<Probe>(journal, "made-second");
    journal.Take();
    RunFrames(1);
    EXPECT_EQ(journal.Only("Update"), (Lines{"made-first.Update", "made-second.Update"}));
}

// Adds a probe on a new object during its own Update.
class Spawner : public Component {
  public:
    Spawner(Journal& journal) : journal_(journal) {}
    void Update() override {
        // The new object is active, so its probe wakes inside this call, in the middle of the
        // Update pass. The flag keeps later frames from adding more.
        if (!spawned_) GameObject::Create("Spawned").AddComponent<Probe>(journal_, "spawned");
        spawned_ = true;
    }

  private:
    Journal& journal_;
    bool spawned_ = false;
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    GameObject::Create("Spawner").AddComponent<Spawner>(journal);
    RunFrames(1);
    // The frame's Start pass was over when the Update pass made the probe. It then gets no
    // LateUpdate either, although that pass was still to come, because a component that has not
    // started is left out.
    EXPECT_EQ(journal.Take(), (Lines{"spawned.Awake", "spawned.OnEnable"}))
        << "no Update or LateUpdate before Start";
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Lines{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

// Adds a probe to its object when it starts; has no per-frame hooks of its own.
class StartSpawner : public Component {
  public:
    explicit StartSpawner(Journal& journal) : journal_(journal) {}
    // The object is active, so the probe's Awake and OnEnable run nested in this Start, before the
    // next component in the pass gets its turn.
    void Start() override { GetGameObject().AddComponent<Probe>(journal_, "late"); }

  private:
    Journal& journal_;
};

// The passes skip classes without the hook and keep creation order while components come
// and go: one added during the Start pass starts in it, one destroyed leaves the others.
TEST_F(LifecycleTest, PassesKeepCreationOrderAsComponentsComeAndGo) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Probe>(journal, "a");
    object.AddComponent<StartSpawner>(journal);
    Probe& b = GameObject::Create("B").AddComponent<Probe>(journal, "b");
    RunFrames(1);
    // The "late" probe sits on object A but was made after b, so it starts and updates after b.
    // FixedUpdate lines are filtered out, which keeps the expected list the same whether or not a
    // fixed step falls in this frame.
    EXPECT_EQ(journal.TakeWithout("FixedUpdate"),
              (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "late.Awake",
                     "late.OnEnable", "b.Start", "late.Start", "a.Update", "b.Update",
                     "late.Update", "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
    World::Destroy(b);
    RunFrames(1);
    journal.Take();
    GameObject::Create("C").AddComponent<Probe>(journal, "c");
    RunFrames(1);
    EXPECT_EQ(journal.Only("Update"), (Lines{"a.Update", "late.Update", "c.Update"}));
    // Takes both of A's probes, a and late, out of the passes at once; c, on another object, keeps
    // running.
    object.SetActive(false);
    journal.Take();
    RunFrames(1);
    EXPECT_EQ(journal.Only("Update"), Lines{"c.Update"});
    object.SetActive(true);
    journal.Take();
    RunFrames(1);
    // After reactivation a and late are back in their old places ahead of c. They are not appended
    // as if they were new.
    EXPECT_EQ(journal.Only("Update"), (Lines{"a.Update", "late.Update", "c.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndDisablesBeforeDestroying) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent);
    parent.AddComponent<Probe>(journal, "p");
    child.AddComponent<Probe>(journal, "c");
    RunFrames(1);
    journal.Take();

    // Refs can still be asked about their objects after the objects are gone, which the plain
    // references parent and child cannot.
    auto parentRef = parent.Ref();
    auto childRef = child.Ref();
    World::Destroy(parent);
    World::Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef.IsAlive()) << "still there until the end of the frame";
    // Destroying the parent marks the child at once, but a marked object can still be found by
    // name and still gets its updates until the frame ends.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(GameObject::Find("Child"), &child);

    RunFrames(1);
    // The marked tree goes in two rounds: OnDisable for parent and child, then OnDestroy for both.
    // No component is destroyed while another of the tree is still enabled.
    EXPECT_EQ(journal.TakeWithout("FixedUpdate"),
              (Lines{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                     "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    RunFrames(1);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    GameObject& object = GameObject::Create("A");
    auto& doomed = object.AddComponent<Probe>(journal, "doomed");
    object.AddComponent<Probe>(journal, "kept");
    RunFrames(1);
    journal.Take();
    World::Destroy(doomed);
    RunFrames(1);
    EXPECT_EQ(journal.Count("doomed.OnDisable"), 1);
    EXPECT_EQ(journal.Count("doomed.OnDestroy"), 1);
    EXPECT_LT(journal.IndexOf("doomed.OnDisable"), journal.IndexOf("doomed.OnDestroy"));
    // Two probes were added and one is left; the object's transform does not add to the count.
    EXPECT_EQ(object.ComponentCount(), 1u);
    EXPECT_EQ(object.GetComponent<Probe>()->Id(), "kept");
    journal.Take();
    RunFrames(1);
    EXPECT_EQ(journal.Only("Update"), Lines{"kept.Update"});
}

// OnDisable and OnDestroy are the counterparts of OnEnable and Awake. The object is inactive when
// the probe is added, so neither of those ran and there is nothing to undo.
TEST_F(LifecycleTest, NeverWokenComponentGetsNoDisableOrDestroy) {
    GameObject& object = GameObject::Create("Sleeping");
    object.SetActive(false);
    object.AddComponent<Probe>(journal, "s");
    World::Destroy(object);
    RunFrames(1);
    EXPECT_TRUE(journal.lines.empty());
}

// Destroys another object from its own OnDestroy.
class Chain : public Component {
  public:
    // The pointer is not owned and may be null, which ends the chain. Its object must still exist
    // when OnDestroy runs.
    explicit Chain(GameObject* next) : next_(next) {}
    void OnDestroy() override {
        if (next_) World::Destroy(*next_);
    }

  private:
    GameObject* next_;
};

TEST_F(LifecycleTest, DestroyRequestedDuringDestructionRunsInTheSameFrame) {
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Probe>(journal, "second");
    GameObject& first = GameObject::Create("First");
    first.AddComponent<Chain>(&second);
    World::Destroy(first);
    // One frame has to be enough: the end-of-frame destruction goes on until requests made by
    // OnDestroy hooks are served too, instead of leaving them to the next frame.
    RunFrames(1);
    EXPECT_EQ(journal.Count("second.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

class Thrower : public Component {
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersStillRun) {
    // Bad is made first and so updates first. An exception that escaped its Update would cut the
    // pass short before Good's turn.
    GameObject::Create("Bad").AddComponent<Thrower>();
    GameObject::Create("Good").AddComponent<Probe>(journal, "good");
    // The error count belongs to Log and not to this test, so only the difference is checked: one
    // throw, one logged error.
    int errorsBefore = Log::ErrorCount();
    RunFrames(1);
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    EXPECT_EQ(journal.Count("good.Update"), 1);
}

TEST_F(LifecycleTest, PauseAndQuitReachAwakeComponentsOfActiveObjects) {
    GameObject::Create("A").AddComponent<Probe>(journal, "a");
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    // Added to an inactive object, this probe never wakes, so neither the pause nor the quit call
    // may reach it.
    hidden.AddComponent<Probe>(journal, "hidden");
    std::vector<bool> hookSaw;
    engine->AddPauseHook([&](bool paused) { hookSaw.push_back(paused); });
    journal.Take();

    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(true);  // no change, no call
    engine->SetApplicationPaused(false);
    EXPECT_EQ(journal.Take(), (Lines{"a.Pause", "a.Resume"}));
    EXPECT_EQ(hookSaw, (std::vector<bool>{true, false}));

    // Quit comes while the component is still enabled, ahead of OnDisable and OnDestroy. No frame
    // has run, so being awake is enough to hear it, even without Start.
    engine->Shutdown();
    EXPECT_EQ(journal.Take(), (Lines{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ReleasedListenerHearsObjectTransformAndComponentsWhenTheyGo) {
    std::vector<const void*> released;
    World::SetReleasedListener([&released](const void* p) { released.push_back(p); });
    GameObject& object = GameObject::Create("A");
    auto& probe = object.AddComponent<Probe>(journal, "a");
    // The addresses are collected while the objects live and later only compared as values, never
    // followed.
    const void* addresses[] = {&object, &object.GetTransform(), &probe};
    World::Destroy(object);
    RunFrames(1);
    // The listener is held by World and captures the local vector by reference, so it has to be
    // removed before the vector goes out of scope.
    World::SetReleasedListener({});
    for (const void* address : addresses) {
        EXPECT_NE(std::find(released.begin(), released.end(), address), released.end());
    }
}

}  // namespace
}  // namespace Velmora::Engine::Testing
