/*
 * Drives the scoring table and the match's end inside a running match, then checks the scene
 * objects that come out. Camera and canvas sizes are fixed, so a world position has a known pixel
 * position. Scores go in through SendScore, numbers appear as active children of the gameplay UI
 * object, and a number that lands raises one display refresh and goes back to a shared pool. The
 * pool and the main camera are global, so they are set up before each test and cleared after it.
 */
#include "client/match/scene/gameplay_prefabs.hpp"

#include <gtest/gtest.h>

#include "client/match/display/final_score_screen.hpp"
#include "client/match/display/gameplay_ui.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/scoring/score_number.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

// Keeps the total carried by each ForceUpdateScore event, in order. It is subscribed by address,
// so it has to outlive its subscription.
struct DisplayRefreshes {
    std::vector<int> totals;
    void On(int total) { totals.push_back(total); }
};

// A running match with the match-3 scoring content, a board camera and a laid-out canvas:
// 1080 x 1920 pixels at scale 1, the camera showing 10 world units of height around (2, 3).
class FloatingScoreTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Idle numbers left by an earlier test would upset the IdleCount and reuse checks.
        Engine::ObjectPool::Clear();
        camera.SetPosition({2, 3, -10});
        camera.SetOrthographicSize(5);
        camera.SetScreenSize({1080, 1920});
        Engine::Camera::SetMain(&camera);
        auto loaded = Match3ScoringSettingsSO::Load("match3/Match3ScoringSettings");
        ASSERT_TRUE(loaded);
        table = *loaded;
        StartMatch();
        RunToClockStart();
        // Canvas() goes through managers, which StartMatch fills, so the metrics can only be set
        // after it.
        Canvas().SetMetrics(1.0f, {1080, 1920}, {1, 0, 0, -1, 0, 1920});
        // Subscribed last, so refreshes raised during start-up or the count-in are not recorded.
        EventManager::Get<GameEvent::ForceUpdateScore>().Subscribe(&refreshes,
                                                                   &DisplayRefreshes::On);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::ForceUpdateScore>().Unsubscribe(&refreshes,
                                                                     &DisplayRefreshes::On);
        // The main camera points at a member of this fixture, so it is cleared before that member
        // dies.
        Engine::Camera::SetMain(nullptr);
        Engine::ObjectPool::Clear();
        MatchFixture::TearDown();
    }
    Engine::Canvas& Canvas() {
        return *managers.gameplayUI->GetGameObject().GetComponent<Engine::Canvas>();
    }
    // The numbers shown on the display now.
    std::vector<ScoreNumber*> Shown() {
        std::vector<ScoreNumber*> shown;
        for (Engine::GameObject* child : managers.gameplayUI->GetGameObject().Children()) {
            auto* number = child->GetComponent<ScoreNumber>();
            // Inactive objects are skipped, so a number that has landed and been switched off does
            // not count as shown.
            if (number && child->ActiveSelf()) shown.push_back(number);
        }
        return shown;
    }

    Engine::Camera camera;
    Match3ScoringSettingsSO table;
    DisplayRefreshes refreshes;
};

TEST_F(FloatingScoreTest, APositionedScoreShowsOneNumberThereThatLandsRefreshesAndIsReused) {
    table.SendScore(table._match3, 30, Engine::Vector3{3, 3, 0});
    const std::vector<ScoreNumber*> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ScoreNumber& number = *shown[0];
    EXPECT_EQ(number.GetGameObject().Name(), kScoreNumberPositive);
    EXPECT_EQ(number._score->GetText(), "+30");
    // One world unit right of the view's centre is 192 pixels right of the screen's.
    const Engine::Vector2 placed =
        number.GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition();
    // 1920 pixels over 10 world units make 192 a unit, so x is 540 + 192 = 732; y stays at the
    // centre, 1920 / 2 = 960.
    EXPECT_FLOAT_EQ(placed.x, 732.0f);
    EXPECT_FLOAT_EQ(placed.y, 960.0f);

    RunSeconds(0.5);
    EXPECT_TRUE(refreshes.totals.empty()) << "the number still carries its points";
    EXPECT_GT(number.GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition().y,
              placed.y + 50.0f)
        << "it rises";
    ASSERT_TRUE(RunUntil([&] { return !number.GetGameObject().ActiveSelf(); }, kFps * 3));
    EXPECT_EQ(refreshes.totals, std::vector<int>{30});
    EXPECT_EQ(Engine::ObjectPool::IdleCount(kScoreNumberPositive), 1u);
    RunSeconds(1);
    EXPECT_EQ(refreshes.totals.size(), 1u) << "one refresh per number";

    // The first number is idle by now, so this score takes it out again and the idle count falls
    // from 1 to 0.
    table.SendScore(table._match3, 10, Engine::Vector3{2, 3, 0});
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], &number) << "taken from the pool";
    EXPECT_EQ(number._score->GetText(), "+10");
    EXPECT_EQ(Engine::ObjectPool::IdleCount(kScoreNumberPositive), 0u);
}

TEST_F(FloatingScoreTest, ZeroAndNegativePointsShowThePlainNumberFromTheNegativeTemplate) {
    // Zero goes with the negatives: same template, and no plus sign.
    const std::tuple<int, std::string_view, const char*> cases[] = {
        {-10, kScoreNumberNegative, "-10"}, {0, kScoreNumberNegative, "0"}};
    for (auto [points, prefab, text] : cases) {
        table.SendScore(table._wrongSwap, points, Engine::Vector3{2, 3, 0});
        ASSERT_EQ(Shown().size(), 1u) << points;
        EXPECT_EQ(Shown()[0]->GetGameObject().Name(), prefab);
        EXPECT_EQ(Shown()[0]->_score->GetText(), text);
        // Waits for this number to land, or the next case could find two shown.
        ASSERT_TRUE(RunUntil([&] { return Shown().empty(); }, kFps * 3));
    }
    // The total goes 0 - 10 = -10, then -10 + 0 = -10, so zero points still cause a refresh.
    EXPECT_EQ(refreshes.totals, (std::vector<int>{-10, -10}));
}

TEST_F(FloatingScoreTest, TheGamesFinalScoreBurstPlaysInTheWindowInItsColourAndGoes) {
    const Engine::Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    RegisterFinalScoreBurst("Match3_FinalScoreVFX", colour);
    // The game refers to its burst by prefab name, so this must equal the registered name.
    game._finalScoreVFX = "Match3_FinalScoreVFX";
    managers.gameManager->LeaveGame();
    RunFrames(2);
    Engine::GameObject* window = managers.finalScoreScreen->GetGameObject().FindChild("Window");
    ASSERT_NE(window, nullptr);
    Engine::GameObject* effect = window->FindChild("Match3_FinalScoreVFX");
    ASSERT_NE(effect, nullptr);
    auto* particles = effect->GetComponent<Engine::ParticleEffect>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_GT(particles->ParticleCount(), 0u);
    EXPECT_EQ(particles->GetSettings().colorStart, colour);
    RunSeconds(3);
    // The effect leaves the window altogether; it does not merely stop playing.
    EXPECT_EQ(window->FindChild("Match3_FinalScoreVFX"), nullptr);
}

}  // namespace
}  // namespace Velmora::Testing
