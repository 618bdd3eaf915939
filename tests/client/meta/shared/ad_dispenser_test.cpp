/*
 * Checks that AdDispenser pays for a rewarded advert once per request, and only for its own. Each
 * test calls Awake and OnEnable, starts a request, then steps frames so that the simulated network
 * can load, show and end the advert. Results are read from local counters and from the fixture's
 * record of waiting-screen events. The simulated network is the current ad service for the length
 * of one test, so set-up and tear-down must stay paired.
 */
#include "client/meta/shared/ad_dispenser.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora {
namespace {

class AdDispenserTest : public Engine::SchedulerTest {
  protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        network_.Initialise();
        Engine::RewardedAds::SetCurrent(&network_);
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(this,
                                                                        &AdDispenserTest::Waiting);
    }
    // The event subscription holds this and the ad service holds the address of network_, so both
    // are withdrawn while the fixture still exists.
    void TearDown() override {
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            this, &AdDispenserTest::Waiting);
        Engine::RewardedAds::SetCurrent(nullptr);
        SchedulerTest::TearDown();
    }
    void Waiting(bool shown) { waiting_.push_back(shown); }
    // Converts seconds to frames at 60 per second. The added 0.5 rounds to the nearest frame,
    // since the cast alone would cut 89.99 down to 89; 1.5 s gives 90 frames and 4 s gives 240.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    Engine::SimulatedAdNetwork network_{{1.0, 0.0, 0.5, 2, 3}};
    std::vector<bool> waiting_;
};

TEST_F(AdDispenserTest, EachRequestIsRewardedOnceAndTheWaitingScreenFramesTheLoad) {
    AdDispenser dispenser;
    dispenser._androidAdUnitID = "dispenser-unit";
    dispenser.Awake();
    dispenser.OnEnable();
    int rewarded = 0;
    dispenser.InitializeRewardedAds([&] { ++rewarded; });
    Seconds(4);
    EXPECT_EQ(rewarded, 1);
    // Up for the load, down once the ad shows and again after the reward.
    EXPECT_EQ(waiting_, (std::vector<bool>{true, false, false}));

    // A second request is independent of the first and pays once again.
    dispenser.InitializeRewardedAds([&] { rewarded += 10; });
    Seconds(4);
    EXPECT_EQ(rewarded, 11);
    dispenser.OnDisable();
}

TEST_F(AdDispenserTest, AnAdWatchedForAnotherRequesterNeverRunsTheDispenserCallback) {
    AdDispenser dispenser;
    dispenser.Awake();
    dispenser.OnEnable();
    Engine::RewardedAdRequester other("unit");
    other.Attach();
    other.Request();
    Seconds(4);
    EXPECT_TRUE(other.RewardGiven());
    // The dispenser is enabled throughout the other requester's advert, yet must neither count it
    // as seen nor raise the waiting screen.
    EXPECT_FALSE(dispenser.Requester().AdSeen());
    EXPECT_TRUE(waiting_.empty());
    dispenser.OnDisable();
}

TEST_F(AdDispenserTest, CancellingAFailingRequestLowersTheWaitingScreenAndForgetsTheCallback) {
    Engine::SimulatedAdSettings settings = network_.Settings();
    settings.fillRate = 0.0;
    network_.SetSettings(settings);
    AdDispenser dispenser;
    dispenser.Awake();
    dispenser.OnEnable();
    int rewarded = 0;
    dispenser.InitializeRewardedAds([&] { ++rewarded; });
    Seconds(2);  // the first load failed at 0.5 s, its retry is due at 2.5 s
    EXPECT_EQ(dispenser.Requester().RetryAttempt(), 1);
    dispenser.CancelRequest();
    // From here every load can be filled, so a retry that survived the cancel would pay within the
    // ten seconds and show up in rewarded.
    settings.fillRate = 1.0;
    network_.SetSettings(settings);
    Seconds(10);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(waiting_, (std::vector<bool>{true, false}));
    dispenser.OnDisable();
}

TEST_F(AdDispenserTest, AnAdThatEndsWithoutItsRewardIsToldToItsOwnRequestOnly) {
    AdDispenser dispenser;
    // The last part of the test probes both sides of this limit: no end is reported after 29 s,
    // and NeverLoaded has arrived by 31 s.
    dispenser._loadGiveUpSeconds = 30;
    dispenser.Awake();
    dispenser.OnEnable();
    std::vector<AdDispenser::AdEnd> ends;
    int rewarded = 0;
    auto start = [&] {
        dispenser.InitializeRewardedAds([&] { ++rewarded; },
                                        [&](AdDispenser::AdEnd end) { ends.push_back(end); });
    };

    start();
    Seconds(1.5);  // loaded at 0.5 s, now showing
    network_.CloseAd();
    EXPECT_EQ(ends, (std::vector{AdDispenser::AdEnd::HiddenWithoutReward}));

    ends.clear();
    start();
    Seconds(4);
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(ends.empty()) << "a rewarded ad ends well";

    Engine::RewardedAdRequester other("unit");
    other.Attach();
    other.Request();
    Seconds(4);
    EXPECT_TRUE(other.RewardGiven());
    EXPECT_TRUE(ends.empty()) << "another requester's ad is not ours";

    Engine::SimulatedAdSettings settings = network_.Settings();
    settings.fillRate = 0.0;
    network_.SetSettings(settings);
    waiting_.clear();
    start();
    Seconds(29);
    EXPECT_TRUE(ends.empty());
    Seconds(2);
    EXPECT_EQ(ends, (std::vector{AdDispenser::AdEnd::NeverLoaded}));
    EXPECT_FALSE(dispenser.Requester().IsPending());
    EXPECT_EQ(waiting_, (std::vector<bool>{true, false}));
    settings.fillRate = 1.0;
    network_.SetSettings(settings);
    // Loads can succeed again, so a request still alive would raise rewarded to 2; the 1 comes
    // from the second request above.
    Seconds(70);
    EXPECT_EQ(rewarded, 1) << "the given-up request is never paid";
    dispenser.OnDisable();
}

}  // namespace
}  // namespace Velmora
