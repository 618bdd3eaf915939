/*
 * Checks the runner's pick-ups and the manager that holds a score multiplier for a limited time.
 * Random values and durations are predicted by a second generator seeded like the shared one, so
 * the mirror has to make the same draws in the same order as the game code. The tests then step
 * time to just before and just after the predicted end.
 */
#include <gtest/gtest.h>

#include "client/games/runner/energy_bonus.hpp"
#include "client/games/runner/multiplier_bonus.hpp"
#include "client/games/runner/multiplier_manager.hpp"
#include "engine/random/random_generator.hpp"
#include "tests/client/games/runner/runner_fixture.hpp"

namespace Velmora::Runner::Testing {
namespace {

class Bonuses : public ::testing::Test, public RunnerFixture {
  protected:
    // Creates a new object on each call instead of returning the first one; the test with two
    // managers depends on that.
    MultiplierManager& Manager() {
        Engine::GameObject& m = Engine::GameObject::Create("[MultiplierManager]");
        roots.push_back(&m);
        return m.AddComponent<MultiplierManager>(&scoring);
    }
    // A multiplier bonus draws its value while the component is being added, so the random seed
    // has to be set before this call.
    template <class T, class... Args>
    T& Pickup(Args&&... args) {
        Engine::GameObject& o = Engine::GameObject::Create("Bonus");
        roots.push_back(&o);
        return o.AddComponent<T>(std::forward<Args>(args)...);
    }
};

TEST_F(Bonuses, AMultiplierLastsItsDrawnDurationAndASecondOneReplacesIt) {
    MultiplierManager& manager = Manager();
    Engine::SharedRandom::Seed(5);
    Engine::RandomGenerator mirror(5);
    float first = mirror.RangeFloat(5, 10);
    manager.ActivateMultiplier(2);
    EXPECT_EQ(manager.CurrentMultiplier(), 2);
    // Stops 0.1 s before the drawn end; the next step goes 0.1 s past it.
    Seconds(first - 0.1f);
    EXPECT_EQ(manager.CurrentMultiplier(), 2);
    Seconds(0.2f);
    EXPECT_EQ(manager.CurrentMultiplier(), 1) << "ends when the bar is empty";
    Seconds(0.6f);
    EXPECT_NEAR(manager.BarPositionX(), MultiplierManager::kHiddenBarX, 1e-3f);

    float second = mirror.RangeFloat(5, 10);
    manager.ActivateMultiplier(2);
    // Leaves one second on this countdown. If it kept running after the replacement, it would
    // reset the multiplier within the 1.5 s waited below.
    Seconds(second - 1.0f);
    float third = mirror.RangeFloat(5, 10);
    manager.ActivateMultiplier(3);
    EXPECT_EQ(manager.CurrentMultiplier(), 3) << "replaced, not stacked";
    EXPECT_NEAR(manager.Fill(), 1.0f, 1e-6f) << "the bar restarts";
    Seconds(1.5f);
    EXPECT_EQ(manager.CurrentMultiplier(), 3) << "the first countdown was killed";
    Seconds(third - 1.5f + 0.1f);
    EXPECT_EQ(manager.CurrentMultiplier(), 1);
}

TEST_F(Bonuses, MultiplierBonusDrawsItsValueWhenEnabledAndWorksOnce) {
    MultiplierManager& manager = Manager();
    Engine::SharedRandom::Seed(11);
    Engine::RandomGenerator mirror(11);
    // The upper bound is exclusive, so the index is 0 or 1 and the list needs at least two
    // entries.
    int expected = scoring._availableMultipliers[static_cast<std::size_t>(mirror.RangeInt(0, 2))];
    auto& bonus = Pickup<MultiplierBonus>(&scoring);
    EXPECT_EQ(bonus.Multiplier(), expected);
    bonus.Activate();
    EXPECT_EQ(manager.CurrentMultiplier(), expected);
    EXPECT_FALSE(bonus.GetGameObject().ActiveSelf()) << "the pick-up leaves the track";
    // Back to 1 first, so that a second activation would show if it had any effect.
    manager.ResetMultiplier();
    bonus.Activate();
    EXPECT_EQ(manager.CurrentMultiplier(), 1) << "a used pick-up does nothing more";
}

TEST_F(Bonuses, AnEmptyMultiplierListGivesTimesOne) {
    // Has to be empty before the pick-up is created, as that is when the value is drawn.
    scoring._availableMultipliers.clear();
    MultiplierManager& manager = Manager();
    auto before = Engine::SharedRandom::State();
    auto& bonus = Pickup<MultiplierBonus>(&scoring);
    EXPECT_EQ(Engine::SharedRandom::State(), before) << "no draw without a list";
    bonus.Activate();
    EXPECT_EQ(manager.CurrentMultiplier(), 1);
    EXPECT_TRUE(manager.IsRunning()) << "the bar still shows";
}

TEST_F(Bonuses, EnergyAddsTenSecondsOnce) {
    auto& bonus = Pickup<EnergyBonus>();
    bonus.Activate();
    bonus.Activate();
    // Comparing the whole list checks the amount and also that the second activation added
    // nothing.
    EXPECT_EQ(timers, (std::vector<float>{10.0f}));
}

TEST_F(Bonuses, ASecondManagerDestroysItself) {
    MultiplierManager& first = Manager();
    MultiplierManager& second = Manager();
    EXPECT_EQ(MultiplierManager::Instance(), &first);
    EXPECT_TRUE(second.IsDestroyed());
}

}  // namespace
}  // namespace Velmora::Runner::Testing
