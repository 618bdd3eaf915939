/*
 * Exercises the object tree: how local placement composes into world placement, what reparenting
 * keeps or refuses, how activity passes down to children, and which objects and components the
 * lookups reach. The tests build small trees on a live engine and read the results straight back,
 * without running frames. Placement is checked against values worked out by hand and, for the kept
 * world values, against a fresh composition up the parent chain.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

// Compares each axis within 1e-4, since rotations leave small rounding errors that exact equality
// would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class HierarchyTest : public ::testing::Test, public EngineFixture {};

TEST_F(HierarchyTest, WorldPositionComposesScaleRotationAndTranslation) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // A point is scaled, then rotated, then moved: (1,0,0) becomes (2,0,0), the 90 degree turn
    // about z makes it (0,2,0), and the parent's position gives (10,2,0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(parent.GetTransform().TransformPoint({0, 1, 0}), {8, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    // Setting a world position runs the same steps backwards: minus the parent's position it is
    // (0,4,0), turned back (4,0,0), divided by the scale (2,0,0).
    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {2, 0, 0});
}

TEST_F(HierarchyTest, SetParentKeepsWorldPlacementUnlessAskedNotTo) {
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetPosition({5, 5, 0});
    holder.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& bubble = GameObject::Create("Bubble", &holder);
    bubble.GetTransform().SetLocalPosition({2, 0, 0});
    GameObject& world = GameObject::Create("World");
    world.GetTransform().SetPosition({-1, 0, 0});

    // Bubble stands at 5 + 0.5 * 2 = 6 on x. Keeping that under a parent at -1 rewrites its local
    // position to (7,5,0), and its local scale has to take over the holder's 0.5.
    bubble.GetTransform().SetParent(&world.GetTransform());
    EXPECT_EQ(bubble.Parent(), &world);
    ExpectNear(bubble.GetTransform().Position(), {6, 5, 0});
    ExpectNear(bubble.GetTransform().LossyScale(), {0.5f, 0.5f, 1});

    // With false the local values stay and the world ones change: (7,5,0) under the holder lands
    // at 5 + 0.5 * 7 = 8.5 and 5 + 0.5 * 5 = 7.5.
    bubble.SetParent(&holder, false);
    ExpectNear(bubble.GetTransform().LocalPosition(), {7, 5, 0});

    bubble.SetParent(nullptr);
    EXPECT_EQ(bubble.Parent(), nullptr);
    ExpectNear(bubble.GetTransform().Position(), {8.5f, 7.5f, 0});
    // An object that becomes a root joins the end of its scene's root list.
    EXPECT_EQ(bubble.GetScene().RootObjects().back(), &bubble);
}

// The world values composed afresh from the local ones, as the transform composes them.
Vector3 ComposedPoint(const Transform& t, Vector3 local) {
    // The results are compared exactly, so the operations and their order matter here: a formula
    // equal on paper could differ in the last bits.
    Vector3 inParent =
        t.LocalRotation() * Vector3::Scale(t.LocalScale(), local) + t.LocalPosition();
    return t.Parent() ? ComposedPoint(*t.Parent(), inParent) : inParent;
}
// The parent's rotation stands on the left, because quaternion products do not commute.
Quaternion ComposedRotation(const Transform& t) {
    return t.Parent() ? ComposedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

// Kept world values follow every change of the object, of an ancestor and of the parent
// itself, bit for bit, and each change moves the world version.
TEST_F(HierarchyTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    GameObject& root = GameObject::Create("Root");
    GameObject& mid = GameObject::Create("Mid", &root);
    GameObject& leaf = GameObject::Create("Leaf", &mid);
    GameObject& other = GameObject::Create("Other");
    other.GetTransform().SetLocalPosition({-3, 7, 1});
    other.GetTransform().SetLocalRotation(Quaternion::AngleAxis(33, {1, 0, 0}));
    mid.GetTransform().SetLocalPosition({1, 2, 3});
    leaf.GetTransform().SetLocalPosition({0.5f, -1, 2});
    Transform& t = leaf.GetTransform();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other, each starting from the tree the one before it left. By the
    // end the leaf hangs directly under the root, which takes Other off its chain.
    const Change changes[] = {
        {"root moves",
         [&] {
             root.GetTransform().SetLocalPosition({10, 0, -4});
         }},
        {"root turns",
         [&] {
             root.GetTransform().SetLocalRotation(Quaternion::Euler({0, 30, 10}));
         }},
        {"root grows",
         [&] {
             root.GetTransform().SetLocalScale({2, 0.5f, 3});
         }},
        {"mid rotates",
         [&] {
             mid.GetTransform().Rotate({15, 0, 45});
         }},
        {"mid placed in the world",
         [&] {
             mid.GetTransform().SetPosition({4, 4, 4});
         }},
        {"mid turned in the world",
         [&] {
             mid.GetTransform().SetRotation(Quaternion::AngleAxis(70, {0, 1, 0}));
         }},
        {"leaf turns only",
         [&] {
             t.SetLocalRotation(Quaternion::Euler({5, 6, 7}));
         }},
        {"leaf moves only",
         [&] {
             t.SetLocalPosition({9, 8, 7});
         }},
        {"mid under another parent, local kept", [&] { mid.SetParent(&other, false); }},
        {"leaf back to a root, world kept", [&] { leaf.SetParent(nullptr, true); }},
        {"leaf under root", [&] { leaf.SetParent(&root, false); }},
    };
    for (const Change& change : changes) {
        (void)t.Position();  // kept from here
        // Reading the position first makes sure there is a kept value that the change has to
        // invalidate; without it a stale value could go unnoticed. The version must move even for
        // the reparenting that keeps the world placement.
        const std::uint64_t version = t.WorldVersion();
        change.apply();
        EXPECT_NE(t.WorldVersion(), version) << change.what;
        // The parent maps the leaf's local position; for a root the local position already is the
        // world one.
        EXPECT_EQ(t.Position(),
                  t.Parent() ? ComposedPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition())
            << change.what;
        EXPECT_EQ(t.Rotation(), ComposedRotation(t)) << change.what;
        EXPECT_EQ(t.TransformPoint({1, 1, 1}), ComposedPoint(t, {1, 1, 1})) << change.what;
    }
    const std::uint64_t version = t.WorldVersion();
    (void)t.Position();
    other.GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(t.WorldVersion(), version) << "reading, or a change off the chain, moves nothing";
}

TEST_F(HierarchyTest, ReparentingUnderOwnDescendantIsRefused) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B", &a);
    // The counter is compared with its earlier value, so errors logged before this point do not
    // matter.
    int errors = Log::ErrorCount();
    // Either call would close a loop in the parent chain, and a walk up to the root would never
    // end. Each is refused with one logged error and leaves the tree as it was.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject& mover = GameObject::Create("Mover");
    mover.AddComponent<Probe>(journal, "m");
    // Drops what adding the probe has journaled, so that only the effects of the two moves remain.
    journal.Take();
    mover.SetParent(&hidden);
    // The mover's own flag stays on while the hidden parent switches it off in effect. That is why
    // moving it back to the root enables it again without a SetActive call.
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_TRUE(mover.ActiveSelf());
    mover.SetParent(nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"m.OnDisable", "m.OnEnable"}));
}

TEST_F(HierarchyTest, SiblingIndexMovesWithinTheChildList) {
    GameObject& list = GameObject::Create("List");
    for (const char* name : {"a", "b", "c", "d"}) GameObject::Create(name, &list);
    auto names = [&] {
        std::string joined;
        for (GameObject* child : list.Children()) joined += child->Name();
        return joined;
    };
    struct Case {
        const char* child;
        int index;
        const char* expected;
    };
    // Each case starts from the order the last one left. The index is the place after the child
    // has been taken out: a leaves bcd and goes in at 2, giving bcad. Indexes past either end are
    // clamped, so 99 means last and -5 first, and moving c to the place it already holds changes
    // nothing.
    for (const Case& c : {Case{"a", 2, "bcad"}, Case{"d", 0, "dbca"}, Case{"b", 99, "dcab"},
                          Case{"a", -5, "adcb"}, Case{"c", 2, "adcb"}}) {
        list.FindChild(c.child)->SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.expected) << c.child << " to " << c.index;
    }
    EXPECT_EQ(list.FindChild("c")->SiblingIndex(), 2);
    list.FindChild("a")->SetAsLastSibling();
    EXPECT_EQ(names(), "dcba");
}

TEST_F(HierarchyTest, FindLooksAtActiveObjectsAndFindChildAtDirectChildrenByPath) {
    GameObject& pools = GameObject::Create("[Pools]");
    GameObject& entries = GameObject::Create("Entries", &pools);
    GameObject& point = GameObject::Create("Point", &entries);
    GameObject& inactive = GameObject::Create("Sleeper");
    inactive.SetActive(false);
    pools.SetTag("Bubble");

    EXPECT_EQ(GameObject::Find("Point"), &point);
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Bubble"), &pools);
    EXPECT_EQ(pools.FindChild("Entries"), &entries);
    EXPECT_EQ(pools.FindChild("Point"), nullptr) << "only direct children";
    // A slash goes down one level, with each part of the path matched among direct children.
    EXPECT_EQ(pools.FindChild("Entries/Point"), &point);
    EXPECT_EQ(pools.FindChild("Entries/Nope"), nullptr);
    entries.SetActive(false);
    EXPECT_EQ(pools.FindChild("Entries"), &entries) << "child lookup includes inactive children";
    // Point's own flag is still on, but its parent is now inactive, and that is enough to hide it
    // from Find.
    EXPECT_EQ(GameObject::Find("Point"), nullptr);
}

// Two empty types, distinct only so that a lookup by type can tell which component it found.
struct Marker : Component {};
struct Other : Component {};

TEST_F(HierarchyTest, ComponentLookupsWalkTheRightPartOfTheTree) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root);
    GameObject& grandchild = GameObject::Create("Grandchild", &child);
    auto& deep = grandchild.AddComponent<Marker>();
    auto& top = root.AddComponent<Other>();

    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &deep);
    // The upward search passes the child, which has no such component, and goes on to the root.
    EXPECT_EQ(grandchild.GetComponentInParent<Other>(), &top);
    // The two are Marker and Other: the search includes the object it starts from, and the three
    // transforms are not counted.
    EXPECT_EQ(root.GetComponentsInChildren<Component>().size(), 2u);

    // Switching off the middle object also hides the grandchild below it, so its Marker is found
    // only when inactive objects are asked for.
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deep);
    EXPECT_EQ(&deep.GetGameObject(), &grandchild);
}

TEST_F(HierarchyTest, LayerIsClampedToTheThirtyTwoLayers) {
    GameObject& object = GameObject::Create("Bubble");
    // Valid layers run from 0 to 31; a value outside is moved to the nearer end rather than
    // refused.
    for (auto [in, out] : {std::pair{11, 11}, std::pair{-3, 0}, std::pair{40, 31}}) {
        object.SetLayer(in);
        EXPECT_EQ(object.Layer(), out);
    }
}

}  // namespace
}  // namespace Velmora::Engine::Testing
