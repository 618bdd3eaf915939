/*
 * Checks how the bubble camera frames the board and follows it. One test starts a match on several
 * screen sizes through a null renderer and compares the visible edges with the pivots, the two
 * holders and the lowest bubble. The others change the board or land a bubble, let time pass and
 * read the pivot heights. World y falls by one per row, so a lower bubble has a smaller y.
 */
#include <gtest/gtest.h>

#include "client/games/bubble/camera_manager.hpp"
#include "engine/render/null_renderer.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

float Y(const Engine::GameObject& object) {
    return object.GetTransform().Position().y;
}

// Searches the direct children of the camera rig. A missing name is recorded as a failure, and the
// scene root is returned so the caller still has a valid reference and the test can run on.
const Engine::GameObject& Child(const BubbleGameFixture& game, const char* name) {
    const Engine::GameObject* rig = &CameraManager::Instance()->GetGameObject();
    for (const Engine::GameObject* child : rig->Children()) {
        if (child->Name() == name) return *child;
    }
    ADD_FAILURE() << name;
    return *game.scene.root;
}

// Every portrait screen: the widest row fills the width with its margins and the holders
// stay at the bottom, below the lowest bubble of the first layout. Phone screens show the
// whole first layout with row 0 clear of the score band; a squat tablet screen scrolls
// down to the lowest bubble instead.
TEST(BubbleCamera, TheFirstLayoutIsFramedOnEveryPortraitScreen) {
    struct Case {
        Engine::Vector2 screen;
        bool showsRowZero;
    };
    // The width is fixed, so the height seen follows from the aspect ratio. At 1080x1920 half the
    // height is 5.3 / 0.5625, about 9.4 units; at 1200x1600 it is 5.3 / 0.75, about 7.1, too
    // little for the whole first layout.
    const Case cases[] = {
        {{1080, 1920}, true}, {{1080, 2400}, true}, {{720, 1280}, true}, {{1200, 1600}, false}};
    for (auto [screen, showsRowZero] : cases) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Engine::NullRenderer renderer(screen);
        // The renderer is installed before the game starts so that the camera is built for this
        // screen size, and the inner block destroys the game while the renderer is still in place.
        Engine::UiSystem::Main().SetRenderer(&renderer);
        {
            BubbleGameFixture game;
            game.Start(11);
            game.RunSeconds(1.0);
            const Engine::Camera& camera = CameraManager::Instance()->GetCamera();
            ASSERT_EQ(camera.ScreenSize(), screen);
            float halfWidth = camera.OrthographicSize() * camera.Aspect();
            // Half of the ten-cell row plus a 0.3 margin: 5.3 units.
            EXPECT_NEAR(halfWidth, 10 * 0.5f + 0.3f, 1e-3f);

            float top = camera.Position().y + camera.OrthographicSize();
            float bottom = camera.Position().y - camera.OrthographicSize();
            float topPivot = Y(Child(game, "TopPivot"));
            EXPECT_LT(topPivot, top);
            // Row 0 lies at height 0, so a top pivot above kTopMargin means row 0 is in view below
            // the score band.
            EXPECT_EQ(topPivot > CameraManager::kTopMargin, showsRowZero);
            float cannon = Y(game.Manager().Cannon()->GetGameObject());
            float next = Y(game.Manager().Spawn()->GetGameObject());
            EXPECT_GT(next, bottom);
            EXPECT_GT(cannon, next);
            // Starting at 0, the height of row 0, is enough because bubbles on the board lie at or
            // below it.
            float lowest = 0.0f;
            for (const auto& row : game.Manager().AllBubbles) {
                for (const Bubble* b : row) {
                    if (b) lowest = std::min(lowest, b->GetTransform().Position().y);
                }
            }
            EXPECT_GT(lowest - cannon, 3.0f) << "room to aim";
            EXPECT_TRUE(CameraManager::Instance()->IsSettled());
        }
        Engine::UiSystem::Main().SetRenderer(nullptr);
    }
}

class BubbleCameraFollow : public ::testing::Test, public BubbleGameFixture {
  protected:
    // No bubble lands here, so the camera is told to look for the lowest bubble by hand before
    // time runs.
    void Frame(const std::vector<std::string>& rows, double seconds) {
        SetBoard(rows);
        CameraManager::Instance()->CheckLowestBubble(Manager().AllBubbles);
        RunSeconds(seconds);
    }
};

TEST_F(BubbleCameraFollow, TheViewFollowsTheLowestBubbleDownAndRisesOnlyToTheTopMargin) {
    Start(3);
    CameraManager& camera = *CameraManager::Instance();
    const Engine::GameObject& pivot = Child(*this, "CameraPivot");
    const Engine::GameObject& topPivot = Child(*this, "TopPivot");
    // The distance is taken before anything moves and compared again after the scroll.
    float cannonBelowPivot = Y(pivot) - Manager().Cannon()->Center().y;

    // One bubble in the first cell of each row, down to the last row above the death zone.
    std::vector<std::string> column(kDeathZoneRow, "B");
    // In 0.1 s the view can travel one unit at most, so it must still be on its way.
    Frame(column, 0.1);
    EXPECT_FALSE(camera.IsSettled()) << "10 units per second, not a jump";
    RunSeconds(1.0);
    float lowest = -static_cast<float>(kDeathZoneRow - 1);
    EXPECT_NEAR(Y(pivot), lowest, 1e-3f);
    EXPECT_NEAR(Y(pivot) - Manager().Cannon()->Center().y, cannonBelowPivot, 1e-3f)
        << "the holders move with the view";
    EXPECT_TRUE(camera.IsSettled());

    // A board of one row pulls the view back up until the top pivot passes the margin.
    Frame({"B"}, 3.0);
    float margin = Y(topPivot) - CameraManager::kTopMargin;
    EXPECT_GT(margin, 0.0f);
    // The rise stops on the first frame that passes the margin, so it can overshoot by up to one
    // frame of travel: 10 / 60, about 0.17 units.
    EXPECT_LE(margin, CameraManager::kFollowSpeed / 60.0f + 1e-3f);
    float rested = Y(pivot);
    EXPECT_LT(rested, -1.0f) << "the target (row 0) is not reached";
    RunSeconds(1.0);
    // Exact equality is meant: once at rest, the pivot must not drift or swing around the margin.
    EXPECT_EQ(Y(pivot), rested);
    EXPECT_TRUE(camera.IsSettled());
}

TEST_F(BubbleCameraFollow, ALandingBelowTheBoardMovesTheView) {
    Start(3);
    OpenInput();
    std::vector<std::string> column(kDeathZoneRow - 2, "B");
    SetBoard(column);
    // Here the landing itself has to retarget the camera, with no direct call. The row is the last
    // one above the death zone, so the match goes on.
    Land(*this, "Bubble2", {0, kDeathZoneRow - 1}, 2.0);
    EXPECT_EQ(endGames, 0);
    EXPECT_NEAR(Y(Child(*this, "CameraPivot")), -static_cast<float>(kDeathZoneRow - 1), 1e-3f);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
