/*
 * Checks that the bubble levels in the loaded settings are well formed and that a seed fixes the
 * board built from them. A level is picked by index and ResolveLayout turns its text blocks into
 * placed cells, so the shared generator must be seeded before both steps for a board to repeat.
 * The last test goes through PrintBoard instead and looks just at the text it writes.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "client/games/bubble/model/board_printer.hpp"
#include "client/games/bubble/model/layout_placer.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Bubble::Testing {
namespace {

class BubbleLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        auto loaded = BubbleSettingsSO::Load();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // settings that failed to load.
        ASSERT_TRUE(loaded.has_value());
        settings = *loaded;
    }
    BubbleSettingsSO settings;
};

TEST_F(BubbleLayouts, ContentListsAreNonEmptyAndNameKnownTemplates) {
    EXPECT_FALSE(settings._levelsAvailable.empty());
    EXPECT_FALSE(settings._transitionLevelsAvailable.empty());
    EXPECT_EQ(settings.BubbleLaunchedSpeed(), 15.0f);
    for (const auto& name : settings._availableBubbles) {
        EXPECT_TRUE(CellFromTemplateName(name).has_value()) << name;
    }
    for (const auto* list : {&settings._levelsAvailable, &settings._transitionLevelsAvailable}) {
        for (const LevelSettingsSO& level : *list) {
            SCOPED_TRACE(level.name);
            EXPECT_FALSE(level.IsEmpty());
            // Blocks is a full sizeX by sizeY rectangle, even though the last element of an even
            // row goes unused when the level is placed.
            EXPECT_EQ(level.Blocks.size(), static_cast<std::size_t>(level.sizeX * level.sizeY));
            for (const auto& block : level.Blocks) {
                EXPECT_TRUE(block.empty() || block == kRandomBubbleName ||
                            CellFromTemplateName(block).has_value())
                    << block;
            }
        }
    }
}

TEST_F(BubbleLayouts, TheSameSeedPlacesTheSameBoard) {
    auto place = [this](std::int32_t seed) {
        Engine::SharedRandom::Seed(seed);
        const LevelSettingsSO* level = settings.GetRandomLevel(0);
        // The text joins the level name with the position and template of the placed cells, so two
        // results are equal only if level, cells and their order agree.
        std::string text = level->name;
        for (const PlacedCell& c : ResolveLayout(*level, settings._availableBubbles)) {
            text += " " + std::to_string(c.position.x) + "," + std::to_string(c.position.y) + "=" +
                    c.templateName;
        }
        return text;
    };
    EXPECT_EQ(place(42), place(42));
    std::set<std::string> boards;
    for (int seed = 0; seed < 8; ++seed) boards.insert(place(seed));
    // Different seeds may still give the same board, so the check asks for at least five distinct
    // ones out of eight instead of eight.
    EXPECT_GT(boards.size(), 4u);
}

TEST_F(BubbleLayouts, LevelParityChoosesTheList) {
    for (int index = 0; index < 6; ++index) {
        const LevelSettingsSO* level = settings.GetRandomLevel(index);
        const auto& list =
            index % 2 ? settings._transitionLevelsAvailable : settings._levelsAvailable;
        bool inList = false;
        // Comparing addresses shows that the level is an element of the list itself and not a copy
        // that happens to look the same.
        for (const auto& l : list) inList |= (&l == level);
        EXPECT_TRUE(inList) << index;
    }
}

TEST_F(BubbleLayouts, RandomCellsDrawRowMajorFromTheAvailableList) {
    LevelSettingsSO level;
    level.sizeX = 3;
    level.sizeY = 2;
    // Row 0 uses its first two blocks and row 1 all three. The empty block places nothing, which
    // leaves (0,0), (1,0), (0,1) and (2,1). The fixed "Bubble3" takes no draw, so the second draw
    // belongs to cells[2].
    level.Blocks = {"Random Bubble", "Bubble3", "ignored", "Random Bubble", "", "Random Bubble"};
    Engine::SharedRandom::Seed(5);
    auto cells = ResolveLayout(level, {"Bubble0", "Bubble1"});
    ASSERT_EQ(cells.size(), 4u) << "the last element of an even row is never used";
    EXPECT_EQ(cells[1].templateName, "Bubble3");
    Engine::SharedRandom::Seed(5);
    std::string first = "Bubble" + std::to_string(Engine::SharedRandom::RangeInt(0, 2));
    std::string second = "Bubble" + std::to_string(Engine::SharedRandom::RangeInt(0, 2));
    EXPECT_EQ(cells[0].templateName, first);
    EXPECT_EQ(cells[2].templateName, second);
    EXPECT_EQ(cells[3].position, (GridPosition{2, 1}));
}

TEST_F(BubbleLayouts, PrintedBoardShowsLayoutRowsAndTheFirstTwoColours) {
    std::ostringstream a;
    std::ostringstream b;
    ASSERT_TRUE(PrintBoard(77, a));
    ASSERT_TRUE(PrintBoard(77, b));
    EXPECT_EQ(a.str(), b.str());

    std::istringstream lines(a.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("layout: ", 0), 0u);
    for (int y = 0; y < 10; ++y) {
        ASSERT_TRUE(std::getline(lines, line));
        // Cells are one space apart: ten cells of an odd row take 10 + 9 = 19 characters, and nine
        // cells of an even row take 17 plus the leading space, 18.
        EXPECT_EQ(line.size(), y % 2 ? 19u : 18u) << line;
        EXPECT_EQ(line[0] == ' ', y % 2 == 0) << line;
        for (char c : line) EXPECT_NE(std::string(" .BNPW*=@").find(c), std::string::npos) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    // The label takes 8 characters, followed by two colour letters at 8 and 10 with a space
    // between them.
    ASSERT_EQ(line.size(), 11u) << line;
    EXPECT_EQ(line.substr(0, 8), "cannon: ");
    EXPECT_NE(std::string("BNPW").find(line[8]), std::string::npos);
    EXPECT_NE(std::string("BNPW").find(line[10]), std::string::npos);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
