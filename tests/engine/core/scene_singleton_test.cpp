/*
 * Checks a slot that holds one component per scene singleton type, under the three policies for a
 * second claimant. Solo claims the slot in Awake, which runs inside AddComponent, and gives it
 * back in OnDestroy. One parameterised test follows the slot through claim, duplicate, release and
 * a new claim.
 */
#include "engine/core/scene_singleton.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

class Solo : public Component {
  public:
    explicit Solo(DuplicatePolicy policy) : policy_(policy) {}

    static Solo* Instance() { return instance_.Get(); }

    void Awake() override { claimed = instance_.Claim(*this, policy_); }
    // Duplicates call this as well, so Release must do nothing for a component that does not hold
    // the slot.
    void OnDestroy() override { instance_.Release(*this); }

    bool claimed = false;

  private:
    // Static, so it outlives each test case; a case has to leave it empty or the next one's first
    // claim fails.
    inline static SceneSingleton<Solo> instance_;
    DuplicatePolicy policy_;
};

struct DuplicateCase {
    DuplicatePolicy policy;
    bool objectStays;
    bool componentStays;
};

class SceneSingletonTest : public ::testing::TestWithParam<DuplicateCase>, public EngineFixture {};

TEST_P(SceneSingletonTest, FirstHoldsTheSlotUntilItGoesAndOnlyItFreesIt) {
    const DuplicateCase& c = GetParam();
    auto& first = GameObject::Create("First").AddComponent<Solo>(c.policy);
    GameObject& duplicateObject = GameObject::Create("Duplicate");
    auto& duplicate = duplicateObject.AddComponent<Solo>(c.policy);
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(duplicate.claimed);
    EXPECT_EQ(Solo::Instance(), &first);

    // Taken before the frame, since a rejected duplicate goes only at its end.
    const auto objectRef = duplicateObject.Ref();
    const auto duplicateRef = duplicate.Ref();
    RunFrames(1);
    EXPECT_EQ(static_cast<bool>(objectRef), c.objectStays);
    EXPECT_EQ(static_cast<bool>(duplicateRef), c.componentStays);
    EXPECT_EQ(Solo::Instance(), &first) << "a duplicate's going leaves the slot alone";

    World::Destroy(first);
    RunFrames(1);
    EXPECT_EQ(Solo::Instance(), nullptr) << "a duplicate still alive does not take over";

    auto& next = GameObject::Create("Next").AddComponent<Solo>(c.policy);
    EXPECT_EQ(Solo::Instance(), &next);
    World::Destroy(next);
    // Only under Stay is the duplicate still alive here.
    if (Component* survivor = duplicateRef.Get()) World::Destroy(*survivor);
    RunFrames(1);
    EXPECT_EQ(Solo::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, SceneSingletonTest,
    ::testing::Values(DuplicateCase{DuplicatePolicy::DestroyObject, false, false},
                      DuplicateCase{DuplicatePolicy::DestroyComponent, true, false},
                      DuplicateCase{DuplicatePolicy::Stay, true, true}));

}  // namespace
}  // namespace Velmora::Engine::Testing
