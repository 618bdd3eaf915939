/*
 * Runs ad requests against a simulated network and checks the order, timing and number of events
 * that come back. A recording overlay and a journal note what the network reports, while
 * requesters react to the same events by showing, retrying or rewarding. All of it hangs on the
 * scheduler, so nothing happens until a test runs frames. Most expected times follow from a load
 * of 0.5 s and a countdown of 3 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ads/rewarded_ad_requester.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora::Engine {
namespace {

class RecordingOverlay : public AdOverlay {
  public:
    // The first number arrives through Open, not Countdown, which is why a full ad is recorded as
    // open 3, 2, 1, 0, close.
    void Open(const AdInfo&, int seconds) override {
        shown.push_back("open " + std::to_string(seconds));
    }
    void Countdown(int left) override { shown.push_back(std::to_string(left)); }
    void Close() override { shown.push_back("close"); }
    std::vector<std::string> shown;
};

// Logs every notification with the time it arrived.
class Journal : public RewardedAdListener {
  public:
    explicit Journal(const Scheduler& scheduler) : scheduler_(scheduler) {}
    void OnRewardedAdLoaded(const AdInfo& ad) override { Add("loaded", ad); }
    void OnRewardedAdLoadFailed(const AdInfo& ad, const AdError&) override {
        Add("load failed", ad);
    }
    void OnRewardedAdDisplayed(const AdInfo& ad) override { Add("displayed", ad); }
    void OnRewardedAdDisplayFailed(const AdInfo& ad, const AdError&) override {
        Add("display failed", ad);
    }
    void OnRewardedAdClicked(const AdInfo& ad) override { Add("clicked", ad); }
    void OnRewardedAdHidden(const AdInfo& ad) override { Add("hidden", ad); }
    void OnRewardedAdReceivedReward(const AdInfo& ad, const AdReward&) override {
        Add("reward", ad);
    }
    void OnRewardedAdRevenuePaid(const AdInfo& ad) override { Add("revenue", ad); }

    std::vector<std::string> names;
    std::vector<double> failureTimes;

  private:
    void Add(const std::string& name, const AdInfo&) {
        names.push_back(name);
        // Only failed loads get a time, taken from the unscaled clock, so the gaps between entries
        // measure the retry delay plus one load.
        if (name == "load failed") failureTimes.push_back(scheduler_.UnscaledTime());
    }
    const Scheduler& scheduler_;
};

class RewardedAdsTest : public SchedulerTest {
  protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        network_.SetOverlay(&overlay_);
        network_.Initialise();
        RewardedAds::SetCurrent(&network_);
        network_.AddListener(&journal_);
    }
    void TearDown() override {
        RewardedAds::SetCurrent(nullptr);
        SchedulerTest::TearDown();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void SetFill(double fill) {
        SimulatedAdSettings settings = network_.Settings();
        settings.fillRate = fill;
        network_.SetSettings(settings);
    }

    // Members are destroyed in reverse order, so the overlay outlives the network that points to
    // it.
    RecordingOverlay overlay_;
    SimulatedAdNetwork network_{{1.0, 0.0, 0.5, 3, 7}};
    Journal journal_{Scheduler::Main()};
};

TEST(RewardedAdRetryDelayTest, DoublesUpToSixtyFourSeconds) {
    // The delay is 2 to the power of the attempt, held at 64 from attempt 6 on. Attempt 50 checks
    // that the cap also works where plain doubling would overflow an int.
    const std::vector<std::pair<int, double>> cases = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                       {5, 32}, {6, 64}, {7, 64}, {50, 64}};
    for (const auto& [attempt, seconds] : cases) {
        EXPECT_EQ(RewardedAdRetryDelay(attempt), seconds) << "attempt " << attempt;
    }
}

TEST_F(RewardedAdsTest, AnAdLoadsCountsDownThenRewardsOnceAndHides) {
    RewardedAdRequester requester("unit");
    int rewards = 0, showing = 0;
    requester.SetOnRewarded([&] { ++rewards; });
    requester.SetOnShowing([&] { ++showing; });
    requester.Attach();
    requester.Request();
    Seconds(5);

    // The whole ad takes 0.5 + 3 = 3.5 s, so 5 s leaves room for a second reward to appear if one
    // were given by mistake.
    EXPECT_EQ(journal_.names,
              (std::vector<std::string>{"loaded", "displayed", "reward", "revenue", "hidden"}));
    EXPECT_EQ(overlay_.shown, (std::vector<std::string>{"open 3", "2", "1", "0", "close"}));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(showing, 1);
    EXPECT_FALSE(requester.IsPending());
}

TEST_F(RewardedAdsTest, FailedLoadsBackOffTwoThenFourSecondsAndASuccessResetsTheCount) {
    SetFill(0.0);
    RewardedAdRequester requester("unit");
    requester.Attach();
    requester.Request();
    Seconds(8);

    // Loads take 0.5 s: failures at 0.5, then 0.5 + 2 + 0.5, then + 4 + 0.5.
    ASSERT_EQ(journal_.failureTimes.size(), 3u);
    EXPECT_NEAR(journal_.failureTimes[1] - journal_.failureTimes[0], 2.5, 0.05);
    EXPECT_NEAR(journal_.failureTimes[2] - journal_.failureTimes[1], 4.5, 0.05);
    EXPECT_EQ(requester.RetryAttempt(), 3);

    SetFill(1.0);
    // The third failure comes at 7.5 s, its retry 8 s later at 15.5 s, and the load succeeds at 16
    // s. These 9 s end at 17 s, with the ad seen and the count back at 0.
    Seconds(9);
    EXPECT_EQ(requester.RetryAttempt(), 0);
    EXPECT_TRUE(requester.AdSeen());
}

TEST_F(RewardedAdsTest, ARequesterIgnoresTheEventsOfAnotherRequestersAd) {
    RewardedAdRequester first("unit");
    RewardedAdRequester second("unit");
    int firstRewards = 0, secondRewards = 0;
    first.SetOnRewarded([&] { ++firstRewards; });
    second.SetOnRewarded([&] { ++secondRewards; });
    first.Attach();
    second.Attach();

    // The second request waits on its retry while the first one's ad plays.
    SetFill(0.0);
    // Both requesters use the same unit, so the name alone cannot tell their ads apart. This load
    // fails at 0.5 s and is not tried again before 2.5 s; the first requester's ad opens at about
    // 1.1 s, and the checks at 1.8 s fall between the two.
    second.Request();
    Seconds(0.6);
    SetFill(1.0);
    first.Request();
    Seconds(1.2);
    EXPECT_TRUE(first.AdSeen());
    EXPECT_FALSE(second.AdSeen());
    Seconds(4);
    EXPECT_EQ(firstRewards, 1);
    EXPECT_EQ(secondRewards, 0);
    EXPECT_TRUE(second.IsPending());
    second.Cancel();

    // A request without a listener attached to the service misses its own events too.
    second.Detach();
    second.Request();
    Seconds(5);
    EXPECT_EQ(secondRewards, 0);
}

TEST_F(RewardedAdsTest, AFailedDisplayLoadsAgainAtOnceAndTheNewAdIsShown) {
    SimulatedAdSettings settings = network_.Settings();
    settings.displayFailureRate = 1.0;
    network_.SetSettings(settings);
    RewardedAdRequester requester("unit");
    int rewards = 0;
    requester.SetOnRewarded([&] { ++rewards; });
    requester.Attach();
    requester.Request();
    Seconds(0.6);
    EXPECT_EQ(journal_.names, (std::vector<std::string>{"loaded", "display failed"}));

    // The next load started right after the failed display and ends at about 1 s, so the rate has
    // to change before then.
    settings.displayFailureRate = 0.0;
    network_.SetSettings(settings);
    // Ends at 5.6 s. Loading again at once brings the reward at about 4 s, while the usual 2 s
    // wait would bring it at 6 s, too late for this check.
    Seconds(5);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedAdsTest, ClosingTheAdEarlyGivesNoRewardAndEndsTheRequest) {
    RewardedAdRequester requester("unit");
    int rewards = 0;
    requester.SetOnRewarded([&] { ++rewards; });
    requester.Attach();
    requester.Request();
    // The ad opened at 0.5 s, so one second of its countdown has passed and two are left when it
    // is closed.
    Seconds(1.5);
    ASSERT_TRUE(network_.IsShowing());
    network_.ClickAd();
    network_.CloseAd();
    // Runs past the point where the countdown would have ended; the journal must then hold neither
    // a reward nor a revenue event.
    Seconds(5);

    EXPECT_EQ(journal_.names,
              (std::vector<std::string>{"loaded", "displayed", "clicked", "hidden"}));
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(requester.IsPending());
}

TEST_F(RewardedAdsTest, CancelStopsTheScheduledRetry) {
    SetFill(0.0);
    RewardedAdRequester requester("unit");
    requester.Attach();
    requester.Request();
    Seconds(1);
    // The load failed at 0.5 s and its retry is due at 2.5 s, so this cancels a retry still
    // waiting. Seventy seconds is more than the longest delay, and with a fill rate of 0 any retry
    // that survived would add a second failure.
    requester.Cancel();
    Seconds(70);
    EXPECT_EQ(journal_.failureTimes.size(), 1u);
}

TEST_F(RewardedAdsTest, LoadsBeforeInitialisationFail) {
    SimulatedAdNetwork cold;
    RewardedAds::SetCurrent(&cold);
    cold.AddListener(&journal_);
    // Initialise was not called on this network, and the load still reports its failure to
    // listeners rather than leaving them waiting.
    cold.LoadRewardedAd("unit");
    Seconds(1);
    EXPECT_EQ(journal_.names, (std::vector<std::string>{"load failed"}));
}

// Listeners that detach themselves or others while a notification is being delivered.
class Detacher : public RewardedAdListener {
  public:
    Detacher(RewardedAds& ads, RewardedAdListener* other) : ads_(ads), other_(other) {}
    void OnRewardedAdLoaded(const AdInfo&) override {
        ++calls;
        // Removes itself and then the other listener while the network is still in the middle of
        // delivering this event. Neither pointer is owned here.
        ads_.RemoveListener(this);
        ads_.RemoveListener(other_);
    }
    int calls = 0;

  private:
    RewardedAds& ads_;
    RewardedAdListener* other_;
};

TEST_F(RewardedAdsTest, DetachingDuringANotificationSkipsTheDetachedListenersSafely) {
    Journal later(Scheduler::Main());
    // The fixture's journal is taken off so that only the two listeners of this test are involved.
    network_.RemoveListener(&journal_);
    Detacher detacher(network_, &later);
    network_.AddListener(&detacher);
    // Added twice and followed by two loads, yet just one call is expected: once detached, it must
    // not be reached through the second registration or the second load.
    network_.AddListener(&detacher);
    // Registered after the detacher, so it is removed before its turn comes and must not hear even
    // the event already under way.
    network_.AddListener(&later);
    network_.LoadRewardedAd("unit");
    network_.LoadRewardedAd("unit");
    Seconds(1);
    EXPECT_EQ(detacher.calls, 1);
    EXPECT_TRUE(later.names.empty());
    EXPECT_FALSE(network_.HasListener(&detacher));
}

}  // namespace
}  // namespace Velmora::Engine
