/*
 * Checks how a colour tally counts bubbles per colour and picks a colour from those counts.
 * Picking is tested by its answer and also by the number of shared random draws it uses, because a
 * different number would shift whatever is drawn next from the same seed. DrawsTaken measures that
 * number by comparing the shared generator with a private one started from the same seed.
 */
#include "client/games/bubble/model/color_tally.hpp"

#include <gtest/gtest.h>

#include "engine/random/random_generator.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Bubble::Testing {
namespace {

// Number of shared draws `call` takes, found by replaying the same seed.
template <class F>
int DrawsTaken(std::int32_t seed, F&& call) {
    Engine::SharedRandom::Seed(seed);
    call();
    // The value drawn after the call marks where the stream stands: if the call drew twice, this
    // is the third value and matches the shadow at k = 2. The wide range makes a chance match at a
    // smaller k unlikely. An answer of -1 means no match within 1000 steps.
    std::int32_t next = Engine::SharedRandom::RangeInt(0, 1 << 30);
    Engine::RandomGenerator shadow(seed);
    for (int k = 0; k < 1000; ++k) {
        if (shadow.RangeInt(0, 1 << 30) == next) return k;
    }
    return -1;
}

TEST(BubbleColorTally, ColoursKeepTheirPlacesAndReuseTheLastFreed) {
    ColorTally tally;
    for (int c : {0, 1, 2, 3}) tally.AddColor(c);
    EXPECT_FALSE(tally.RemoveColor(7));
    EXPECT_TRUE(tally.RemoveColor(1));
    EXPECT_TRUE(tally.RemoveColor(3));
    // Places 1 and 3 are free, 3 most recently, so colour 1 lands in place 3 and colour 3 then
    // takes place 1.
    tally.AddColor(1);
    EXPECT_EQ(tally.Colors(), (std::vector<int>{0, 2, 1}));
    tally.AddColor(3);
    EXPECT_EQ(tally.Colors(), (std::vector<int>{0, 3, 2, 1}));
    tally.AddColor(2);
    EXPECT_FALSE(tally.RemoveColor(2)) << "a count above 1 stays";
    EXPECT_EQ(tally.Count(2), 1);
    tally.ResetColors();
    tally.AddColor(2);
    EXPECT_EQ(tally.Colors(), (std::vector<int>{2}));
}

TEST(BubbleColorTally, GenerateColorDrawsFromTheBoardWithAThreeColourMemory) {
    ColorTally tally;
    for (int i = 0; i < 10; ++i) {
        tally.AddColor(0);
        tally.AddColor(1);
    }
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) {
        draws.push_back(DrawsTaken(1234 + i, [&] {
            int color = tally.GenerateColor(nullptr);
            EXPECT_TRUE(color == 0 || color == 1);
        }));
        EXPECT_LE(tally.LastGeneratedColors().size(), 3u);
    }
    EXPECT_EQ(draws[0], 2) << "the first colour also draws the fallback";
    EXPECT_EQ(draws[1], 1);
    EXPECT_EQ(draws[2], 1);
    // With only colours from the memory on the board, all n tries are taken.
    for (std::size_t i = 3; i < draws.size(); ++i) EXPECT_EQ(draws[i], 20);
}

TEST(BubbleColorTally, AnEmptyBoardKeepsTheLastColourAndTheMemory) {
    ColorTally tally;
    int first = 0;
    EXPECT_EQ(DrawsTaken(9, [&] { first = tally.GenerateColor(nullptr); }), 1);
    EXPECT_TRUE(first >= 0 && first < 4);
    EXPECT_TRUE(tally.LastGeneratedColors().empty());
    EXPECT_EQ(DrawsTaken(10, [&] { EXPECT_EQ(tally.GenerateColor(nullptr), first); }), 0);
}

TEST(BubbleColorTally, ASmallTallyIsRecountedBeforeDrawing) {
    ColorTally tally;
    tally.AddColor(2);
    int recounts = 0;
    // The callback receives the tally itself. An answer of 3 shows that the draw comes after the
    // recount, since colour 2 has been cleared by then.
    int color = tally.GenerateColor([&](ColorTally& t) {
        ++recounts;
        t.ClearCounts();
        t.AddColor(3);
    });
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(color, 3);
}

TEST(BubbleColorTally, LargerColorGroupIsTheSmallestCountWithPriorityTies) {
    ColorTally tally;
    const std::pair<int, int> counts[] = {{0, 5}, {1, 2}, {2, 2}, {3, 7}};
    for (auto [color, n] : counts) {
        for (int i = 0; i < n; ++i) tally.AddColor(color);
    }
    // Colours 1 and 2 both count 2 and the tie goes to 2; once 2 is the excluded colour, 1 wins.
    // With no other colour present the answer is -1.
    EXPECT_EQ(tally.GetLargerColorGroup(3), 2);
    EXPECT_EQ(tally.GetLargerColorGroup(2), 1);
    ColorTally single;
    single.AddColor(3);
    EXPECT_EQ(single.GetLargerColorGroup(3), -1);
    EXPECT_EQ(ColorTally{}.GetLargerColorGroup(0), -1);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
