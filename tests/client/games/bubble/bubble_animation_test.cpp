#include <gtest/gtest.h>

#include "client/games/bubble/aim_line.hpp"
#include "client/games/bubble/bubble_effect.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/bubble_view.hpp"
#include "client/games/bubble/explosive_bubble.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

struct LandingCounter {
    LandingCounter() {
        EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Subscribe(this,
                                                                          &LandingCounter::On);
    }
    ~LandingCounter() {
        EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Unsubscribe(this,
                                                                            &LandingCounter::On);
    }
    void On(std::tuple<Bubble*, Bubble*>) { ++count; }
    int count = 0;
};

class BubbleAnimation : public ::testing::Test, public BubbleGameFixture {
  protected:
    float ScaleOf(const Bubble& bubble) const {
        return bubble.GetTransform().LocalScale().x * bubble.PictureScale();
    }
};

// A pop grows to 1.3 over 0.15 s, shrinks away over 0.08 s, and only then goes back to
// its pool; a special pulses while it waits and stops pulsing when it goes off.
TEST_F(BubbleAnimation, PopsAndPulsesFollowTheirTimelines) {
    Start(7);
    SetBoard({"BN*......"});
    Bubble* blue = BubbleUtils::GetBubble(0, 0);
    Bubble* bomb = BubbleUtils::GetBubble(2, 0);
    ASSERT_TRUE(blue && bomb);

    RunSeconds(0.5);
    EXPECT_GT(bomb->PictureScale(), 1.05f) << "pulsing on the board";
    RunSeconds(0.5);
    EXPECT_NEAR(bomb->PictureScale(), 1.15f, 0.01f);
    RunSeconds(1.0);
    EXPECT_NEAR(bomb->PictureScale(), 1.0f, 0.01f);

    blue->DestroyBubble();
    RunFrames(9);
    EXPECT_NEAR(ScaleOf(*blue), 1.3f, 0.01f);
    EXPECT_TRUE(blue->GetGameObject().ActiveSelf());
    RunFrames(2);
    EXPECT_LT(ScaleOf(*blue), 1.3f);
    EXPECT_TRUE(blue->GetGameObject().ActiveSelf()) << "still shrinking";
    RunFrames(3);
    EXPECT_FALSE(blue->GetGameObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(blue->CurrentFlags(), BubbleFlag::None);

    bomb->DestroyBubble();
    RunFrames(9);
    EXPECT_EQ(bomb->PictureScale(), 1.0f) << "the pulse stops when it goes off";
}

// A colour change takes effect at once for matches and counts, while the picture shrinks
// away, shows the new colour and grows back within 0.1 s.
TEST_F(BubbleAnimation, AColourChangeSwapsThePictureHalfway) {
    Start(7);
    SetBoard({"BN......."});
    auto* bubble = dynamic_cast<ColorBubble*>(BubbleUtils::GetBubble(0, 0));
    ASSERT_NE(bubble, nullptr);
    bubble->ChangeColor(2);
    EXPECT_EQ(bubble->Color(), 2);
    EXPECT_EQ(bubble->ShownColor(), 0);
    RunFrames(2);
    EXPECT_LT(bubble->PictureScale(), 0.5f);
    RunFrames(2);
    EXPECT_EQ(bubble->ShownColor(), 2);
    RunFrames(3);
    EXPECT_EQ(bubble->PictureScale(), 1.0f);
}

// The shot settles onto its cell over 0.1 s and lands (pinned, announced) only then.
TEST_F(BubbleAnimation, ALandingMovesOntoTheCellBeforeItIsAnnounced) {
    Start(5);
    OpenInput();
    SetBoard({"B........", "..........", "........."});
    CannonContainer& cannon = *Manager().Cannon();
    RunSeconds(0.5);
    Bubble* shot = cannon.ChargedBubble();
    ASSERT_NE(shot, nullptr);
    LandingCounter landed;
    RaycastData path =
        RaycastManager::RaycastHit2D(cannon.Center(), {0, 1}, &shot->GetGameObject());
    ASSERT_TRUE(cannon.LaunchBubble(path, cannon.Center(), {0, 1}));
    Engine::Vector2 cell = BubbleUtils::GridToWorldPos(path.gridPositionNearBubble);
    int frames = 0;
    while (shot->IsLaunched() && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_FALSE(shot->IsLaunched());
    EXPECT_EQ(landed.count, 0) << "settling first";
    RunFrames(3);
    EXPECT_EQ(landed.count, 0);
    RunFrames(4);
    EXPECT_EQ(landed.count, 1);
    Engine::Vector3 at = shot->GetTransform().Position();
    EXPECT_NEAR(at.x, cell.x, 1e-3f);
    EXPECT_NEAR(at.y, cell.y, 1e-3f);
    EXPECT_TRUE(shot->HasFlag(BubbleFlag::Pinned));
}

// A popped colour bubble leaves a burst in its colour where it was; the burst fades, goes
// back to its pool and is reused, and effects never draw from the match's generator.
TEST_F(BubbleAnimation, APopPlaysAPooledBlastInTheBubblesColour) {
    Start(7);
    SetBoard({"PN......."});
    Bubble* pink = BubbleUtils::GetBubble(0, 0);
    Engine::Vector3 at = pink->GetTransform().Position();
    std::size_t before = BubbleEffect::Playing().size();
    pink->DestroyBubble();
    ASSERT_EQ(BubbleEffect::Playing().size(), before + 1);
    BubbleEffect* blast = BubbleEffect::Playing().back();
    EXPECT_EQ(blast->GetGameObject().Name(), kBlastEffect);
    ASSERT_TRUE(blast->IsPlaying());
    for (const auto& p : blast->Particles()) {
        EXPECT_NEAR(p.position.x, at.x, 1e-4f);
        EXPECT_NEAR(p.position.y, at.y, 1e-4f);
    }
    EXPECT_EQ(blast->ColorOf(blast->Particles().front()), BubbleColor(2));
    RunSeconds(1.0);
    EXPECT_FALSE(blast->GetGameObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(BubbleEffect::Playing().size(), before);

    BubbleUtils::GetBubble(1, 0)->DestroyBubble();
    EXPECT_EQ(BubbleEffect::Playing().back(), blast) << "the pooled burst is reused";

    Engine::SharedRandom::Seed(99);
    int plain = Engine::SharedRandom::RangeInt(0, 1000000);
    Engine::SharedRandom::Seed(99);
    for (int i = 0; i < 5; ++i) BubbleEffect::PlayAt(kImpactEffect, {0, 0}, {1, 1, 1, 1});
    RunFrames(3);
    EXPECT_EQ(Engine::SharedRandom::RangeInt(0, 1000000), plain);
}

// A shot aimed at a side wall sparks where it turns and where it settles.
TEST_F(BubbleAnimation, AShotSparksAtEachBounceAndAtItsLanding) {
    Start(5);
    OpenInput();
    SetBoard({"B........", "..........", "........."});
    CannonContainer& cannon = *Manager().Cannon();
    RunSeconds(0.5);
    Bubble* shot = cannon.ChargedBubble();
    ASSERT_NE(shot, nullptr);
    Engine::Vector2 dir = Engine::Vector2{1, 1.2f}.Normalized();
    RaycastData path = RaycastManager::RaycastHit2D(cannon.Center(), dir, &shot->GetGameObject());
    ASSERT_GE(path.hits.size(), 2u);
    ASSERT_TRUE(cannon.LaunchBubble(path, cannon.Center(), dir));
    // An effect counts when it starts playing (a pooled one may play twice).
    int impacts = 0;
    std::vector<const BubbleEffect*> last;
    for (int frame = 0; frame < 300 && !shot->HasFlag(BubbleFlag::Pinned); ++frame) {
        RunFrames(1);
        std::vector<const BubbleEffect*> now;
        for (const BubbleEffect* e : BubbleEffect::Playing()) {
            if (e->GetGameObject().Name() != kImpactEffect) continue;
            now.push_back(e);
            if (std::find(last.begin(), last.end(), e) == last.end()) ++impacts;
        }
        last = now;
    }
    ASSERT_TRUE(shot->HasFlag(BubbleFlag::Pinned));
    EXPECT_EQ(impacts, static_cast<int>(path.hits.size()) - 1 + 1)
        << "one per bounce, one at the landing";
}

// Dots every 0.6 units along each leg of the path, thinning towards its end; each marches
// to the next dot's place over 0.4 s and jumps back; unused dots fade out over 0.1 s.
TEST_F(BubbleAnimation, AimDotsMarchAlongEveryLegOfThePath) {
    Engine::GameObject& holder = Engine::GameObject::Create("AimHolder");
    AimLine& line = holder.AddComponent<AimLine>();
    RaycastData path;
    path.hits.resize(2);
    path.hits[0].centroid = {2.9f, 0.0f};
    path.hits[1].centroid = {2.9f, 2.9f};
    line.DrawAimLine(path);
    ASSERT_EQ(line.ShownCount(), 10) << "5 dots per leg of 2.9 units";
    RunFrames(6);
    const std::vector<AimDot>& dots = line.Dots();
    EXPECT_EQ(dots[0].Alpha(), 1.0f) << "faded in within 0.1 s";
    EXPECT_NEAR(dots[0].Position().x, 0.6f * 6.0f / 24.0f, 1e-3f) << "a quarter of the way";
    EXPECT_NEAR(dots[5].Position().x, 2.9f, 1e-4f);
    EXPECT_GT(dots[5].Position().y, 0.0f);
    for (std::size_t i = 1; i < 10; ++i) EXPECT_LT(dots[i].Scale(), dots[i - 1].Scale());
    RunFrames(18);
    EXPECT_NEAR(dots[0].Position().x, 0.0f, 1e-3f) << "jumped back after 0.4 s";

    path.hits.resize(1);
    line.DrawAimLine(path);
    EXPECT_EQ(line.ShownCount(), 5);
    RunFrames(6);
    EXPECT_TRUE(dots[4].IsVisible());
    EXPECT_FALSE(dots[5].IsVisible());
    line.Hide();
    RunFrames(6);
    for (const AimDot& dot : dots) EXPECT_FALSE(dot.IsVisible());
    Engine::World::Destroy(holder);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
