#include <gtest/gtest.h>

#include <sstream>

#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/model/board_printer.hpp"
#include "client/games/bubble/object_trigger.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

class BubbleGame : public ::testing::Test, public BubbleGameFixture {};

TEST_F(BubbleGame, TheBotPlaysAndScores) {
    Start(4242);
    OpenInput();
    BubbleBot& bot = scene.root->AddComponent<BubbleBot>();
    bot.SetScene(scene.manager, scene.input);
    RunSeconds(60.0);
    EXPECT_GT(bot.ShotCount(), 5);
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
