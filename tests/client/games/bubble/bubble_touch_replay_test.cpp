/*
 * Plays a fixed list of touches into a seeded bubble match and checks that the score comes out
 * unchanged. A component added to the manager's game object compares the engine's frame count with
 * the next touch on every update and hands due touches to an input injector. Its index into the
 * list is the only playback state, and the test reads it back to learn how far playback got. Seed,
 * list and expected totals belong together: changing one means recording the others again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/games/bubble/bubble_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_injector.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

// One touch of a recorded match: a shot (press, a frame, release) or a tap of the swap
// button, at the frame it was given in.
struct Touch {
    // Compared for equality with the engine's frame count, so it is an absolute frame and must not
    // decrease along a list.
    std::uint64_t frame;
    // True gives a single tap; false gives a press and a separate release.
    bool swap;
    float x;
    float y;
};

// Gives the recorded touches at their frames, from the place in the update order the bot
// takes, so the game reads them exactly as it read the bot's.
class RecordedTouches : public Engine::Component {
  public:
    // Taken by value and moved in, so each component owns its list and the const table can serve
    // any number of matches.
    explicit RecordedTouches(std::vector<Touch> touches) : touches_(std::move(touches)) {}
    void Update() override {
        // A touch is due only on its exact frame. If the count is already past it, as when the
        // component is added too late, the index stays there and no later touch is given either.
        // The loop, rather than a single check, lets several touches share one frame.
        while (next_ < touches_.size() && touches_[next_].frame == Engine::Time::FrameCount()) {
            const Touch& touch = touches_[next_++];
            if (touch.swap) {
                injector_.Tap({touch.x, touch.y});
            } else {
                // The release carries no position, so the press alone sets where the shot goes.
                injector_.Press({touch.x, touch.y});
                injector_.WaitFrame();
                injector_.Release();
            }
        }
    }
    // The index of the next touch is also the number handed to the injector so far; it equals the
    // list's size only when playback reached the end.
    std::size_t Given() const { return next_; }

  private:
    std::vector<Touch> touches_;
    // Moves forward only, so a component plays its list once and cannot be reused for a second
    // match.
    std::size_t next_ = 0;
    Engine::InputInjector injector_;
};

// The touches the bot gave in the seeded match of ASeededBotMatchScoresAsItAlwaysHas when its
// score was first pinned (7420 points in 344 awards). Played back without the bot they must
// score the same: the game's rules are pinned apart from how the bot plays.
const std::vector<Touch> kSeed777Touches = {
    {61, false, 1033.95691, 845.481934},
    {301, true, 890, 1820},
    {320, false, 575.557983, 718.356628},
    {391, false, 954.410889, 805.821655},
    {641, true, 890, 1820},
    {660, false, 854.847412, 767.602783},
    {922, false, 854.847412, 767.602783},
    {1019, false, 468.927368, 720.217773},
    {1113, true, 890, 1820},
    {1132, false, 398.201019, 727.651489},
    {1476, false, 820.838074, 757.2052},
    {1716, true, 890, 1820},
    {1735, false, 1059.57275, 1526.68274},
    {2077, false, 451.199799, 721.612976},
    {2165, false, 769.195374, 743.849426},
    {2250, true, 890, 1820},
    {2269, false, 888.473328, 779.181213},
    {2501, true, 890, 1820},
    {2520, false, 611.072632, 720.217773},
    {2607, false, 699.386047, 730.279907},
    {2678, false, 769.195374, 743.849426},
    {2873, false, 970.592163, 813.195923},
    {2958, false, 854.847412, 767.602783},
    {3030, true, 890, 1820},
    {3049, false, 820.838074, 757.2052},
    {3288, true, 890, 1820},
    {3307, false, 751.834473, 740.00061},
    {3393, true, 890, 1820},
    {3412, false, 593.323425, 719.132324},
    {3531, true, 890, 1820},
    {3550, false, 1070.82385, 1186.91968},
    {3833, true, 890, 1820},
    {3852, false, 888.473328, 779.181213},
    {4102, false, 699.386047, 730.279907},
    {4301, false, 905.129639, 785.408752},
    {4537, true, 890, 1820},
    {4556, false, 575.557983, 718.356628},
    {4635, true, 890, 1820},
    {4654, false, 522.218384, 717.891113},
    {4906, true, 890, 1820},
    {4925, false, 611.072632, 720.217773},
    {5019, false, 345.59082, 736.455444},
    {5099, true, 890, 1820},
    {5118, false, 398.201019, 727.651489},
    {5361, true, 890, 1820},
    {5380, false, 310.804657, 743.849426},
    {5469, true, 890, 1820},
    {5488, false, 786.48645, 748.000671},
    {5577, false, 328.165527, 740.00061},
    {5648, false, 398.201019, 727.651489},
    {5742, false, 734.40918, 736.455444},
    {5804, true, 890, 1820},
    {5823, false, 751.834473, 740.00061},
    {5913, false, 854.847412, 767.602783},
    {5984, false, 854.847412, 767.602783},
    {6173, false, 1033.95691, 845.481934},
    {6220, false, 1002.55634, 828.785828},
    {6262, false, 1064.75574, 863.26355},
    {6330, true, 890, 1820},
    {6349, false, 938.103455, 798.731079},
    {6420, true, 890, 1820},
    {6439, false, 970.592163, 813.195923},
    {6678, true, 890, 1820},
    {6697, false, 803.702393, 752.453064},
    {6983, false, 954.410889, 805.821655},
    {7231, true, 890, 1820},
    {7250, false, 716.924561, 733.214783},
    {7486, true, 890, 1820},
    {7505, false, 398.201019, 727.651489},
    {7745, false, 345.59082, 736.455444},
    {7825, false, 328.165527, 740.00061},
    {7879, true, 890, 1820},
    {7898, false, 888.473328, 779.181213},
    {7983, false, 1073.18604, 1054.15686},
    {8063, true, 890, 1820},
    {8082, false, 345.59082, 736.455444},
    {8316, false, 328.165527, 740.00061},
    {8399, false, 593.323425, 719.132324},
    {8652, false, 699.386047, 730.279907},
    {8722, false, 259.161957, 757.2052},
    {8785, true, 890, 1820},
    {8804, false, 380.613983, 730.279907},
    {8891, true, 890, 1820},
    {8910, false, 769.195374, 743.849426},
    {9005, false, 363.075439, 733.214783},
    {9066, false, 380.613983, 730.279907},
    {9153, false, 468.927368, 720.217773},
    {9223, false, 557.781677, 717.891113},
    {9416, false, 380.613983, 730.279907},
    {9661, false, 1064.00415, 1421.75024},
    {9971, false, 539.999939, 717.735962},
    {10229, false, 681.799011, 727.651489},
    {10291, true, 890, 1820},
    {10310, false, 803.702393, 752.453064},
    {10539, true, 890, 1820},
    {10558, false, 699.386047, 730.279907},
    {10641, false, 628.800232, 721.612976},
    {10710, false, 699.386047, 730.279907},
};

// Uses no bot, so a failure here points at the rules, the seeding or the input path rather than at
// how the bot chooses its shots.
TEST(BubbleDeterminism, AFixedTouchSequenceScoresAsItAlwaysHas) {
    BubbleGameFixture game;
    // Must be the seed the touches were recorded with; under another one the same positions would
    // meet a different match.
    game.Start(777);
    game.OpenInput();
    // Has to be in place before frame 61, the first touch's frame, or nothing is played. The
    // reference is kept for the count after the run.
    auto& touches = game.Manager().GetGameObject().AddComponent<RecordedTouches>(kSeed777Touches);
    // Must outlast the last touch at frame 10710: at 60 frames a second that is 178.5 seconds,
    // which leaves little to spare.
    game.RunSeconds(180.0);
    // Tells a playback that stalled from a change in scoring. As an expectation it does not stop
    // the test, so the totals are reported as well.
    EXPECT_EQ(touches.Given(), kSeed777Touches.size());
    EXPECT_EQ(game.total, 7420);
    // Pinned beside the total, since the same points split over a different number of awards would
    // also mean that the rules changed.
    EXPECT_EQ(game.scores.size(), 344u);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
