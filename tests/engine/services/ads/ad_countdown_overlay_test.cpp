/*
 * Plays a simulated rewarded ad with its real overlay and checks what the player would see. A
 * request goes to the network, which loads for half a second and then drives the overlay's
 * countdown from 3; the requester's callback counts rewards. Time passes only by running frames.
 */
#include "engine/services/ads/ad_countdown_overlay.hpp"

#include <gtest/gtest.h>

#include "engine/services/ads/rewarded_ad_requester.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora::Engine {
namespace {

class AdCountdownOverlayTest : public Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        network_.Initialise();
        RewardedAds::SetCurrent(&network_);
        overlay_ = &AdCountdownOverlay::Create(network_);
        requester_.SetOnRewarded([this] { ++rewards_; });
        requester_.Attach();
        Frames();  // the scheduler takes this engine's clock before any wait starts
    }
    void TearDown() override {
        requester_.Detach();
        UiFixture::TearDown();
        RewardedAds::SetCurrent(nullptr);
    }
    // Runs 60 frames per second; adding 0.5 rounds to the nearest frame, so a product just under a
    // whole number does not lose one.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    SimulatedAdNetwork network_{{1.0, 0.0, 0.5, 3, 1}};
    AdCountdownOverlay* overlay_ = nullptr;
    RewardedAdRequester requester_{"unit"};
    int rewards_ = 0;
};

TEST_F(AdCountdownOverlayTest, CountsDownOnScreenThenRewardsAndCloses) {
    requester_.Request();
    // The ad opens at 0.5 s with 3 on screen, shows 2 about a second later, and has ended by 4.1
    // s.
    Seconds(0.6);
    Frames(2);
    ASSERT_TRUE(overlay_->IsOpen());
    EXPECT_EQ(overlay_->CountdownText()->GetText(), "3");
    Seconds(1.0);
    EXPECT_EQ(overlay_->CountdownText()->GetText(), "2");
    Seconds(2.5);
    EXPECT_FALSE(overlay_->IsOpen());
    EXPECT_EQ(rewards_, 1);
}

TEST_F(AdCountdownOverlayTest, TheCloseButtonEndsTheAdWithoutAReward) {
    requester_.Request();
    Seconds(1.0);
    ASSERT_TRUE(overlay_->IsOpen());
    GameObject* close =
        overlay_->GetGameObject().GetComponentInChildren<Button>()
            ? &overlay_->GetGameObject().GetComponentInChildren<Button>()->GetGameObject()
            : nullptr;
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->Click();
    // Longer than the rest of the countdown, so a reward still on its way would show up.
    Seconds(5);
    EXPECT_FALSE(overlay_->IsOpen());
    EXPECT_EQ(rewards_, 0);
    EXPECT_FALSE(requester_.IsPending());
}

}  // namespace
}  // namespace Velmora::Engine
