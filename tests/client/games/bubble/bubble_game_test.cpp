/*
 * Plays the bubble game headless through a shared fixture and checks its rules: matching, hanging,
 * specials, scoring, shot paths, input and the bot. Start seeds a match and deals a board,
 * SetBoard replaces that board with rows of cell symbols, and Land puts a shot into a cell and
 * lets time run. The game's events fill scores, total and endGames in the fixture, and tests clear
 * the scores after setting a board so that only the shot's effects are counted. Shots that fly for
 * real and bot runs open the input first. The last tests replay seeded matches and compare their
 * figures.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/model/board_printer.hpp"
#include "client/games/bubble/object_trigger.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/ui/button.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

// Awards are told apart by label and points together: under kMatch, 10 is a popped bubble and 20 a
// fallen one.
constexpr const char* kMatch = "Score_Orbit_Orbit";
constexpr const char* kLevels = "Score_Orbit_Level";
constexpr const char* kBonus = "Score_Orbit_Bonus";

class BubbleGame : public ::testing::Test, public BubbleGameFixture {};

// Writes a board in the form PrintBoard uses, so the two texts can be compared directly. Even rows
// hold 9 cells and odd rows 10, and the leading space shifts the even ones by half a cell.
std::string BoardText(const BoardModel& board) {
    std::string text;
    for (int y = 0; y < board.RowCount(); ++y) {
        std::string line = (y % 2 == 0) ? " " : "";
        for (int x = 0; x < board.RowWidth(y); ++x) {
            if (x > 0) line += ' ';
            line += CellSymbol(board.Get({x, y}));
        }
        text += line + "\n";
    }
    return text;
}

// Ties the printed board to the played one: the same seed must give the same layout, cells and
// first two cannon colours.
TEST_F(BubbleGame, TheFirstBoardAndCannonColoursAreThePrintedOnes) {
    std::ostringstream printed;
    ASSERT_TRUE(PrintBoard(2024, printed));
    Start(2024);
    std::string expected = printed.str();
    // The printout is one layout line, the rows, then one cannon line. The two ends are cut off
    // first, and the rows are whatever lies between them.
    std::string layoutLine = expected.substr(0, expected.find('\n') + 1);
    std::string cannonLine = expected.substr(expected.rfind("cannon: "));
    std::string rows =
        expected.substr(layoutLine.size(), expected.size() - layoutLine.size() - cannonLine.size());
    EXPECT_EQ(layoutLine, "layout: " + Manager().CurrentLevel()->name + "\n");
    EXPECT_EQ(BoardText(Manager().Snapshot()), rows);
    ASSERT_NE(Manager().Cannon()->ChargedBubble(), nullptr);
    ASSERT_NE(Manager().Spawn()->ChargedBubble(), nullptr);
    // The order matters: the bubble in the cannon is printed first, the waiting one second.
    std::string colours = "cannon: ";
    colours += CellSymbol(Manager().Cannon()->ChargedBubble()->Cell());
    colours += ' ';
    colours += CellSymbol(Manager().Spawn()->ChargedBubble()->Cell());
    EXPECT_EQ(colours + "\n", cannonLine);
}

// Checks the invariants of a freshly dealt board: row widths, pinned bubbles that know their own
// cell, and roots in row 0 only.
TEST_F(BubbleGame, BoardStructureHoldsAfterPlacing) {
    Start(7);
    int roots = 0;
    for (int y = 0; y < static_cast<int>(Manager().AllBubbles.size()); ++y) {
        const auto& row = Manager().AllBubbles[static_cast<std::size_t>(y)];
        EXPECT_EQ(static_cast<int>(row.size()), Manager().GetMaxRowWidth(y));
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            Bubble* b = row[static_cast<std::size_t>(x)];
            if (!b) continue;
            EXPECT_TRUE(b->HasFlag(BubbleFlag::Pinned));
            EXPECT_EQ(b->GetGridPosition(), (GridPosition{x, y}));
            EXPECT_EQ(b->HasFlag(BubbleFlag::Root), y == 0);
            roots += y == 0;
        }
    }
    // The root list is shared by all bubbles, so an entry left over from elsewhere would make it
    // longer than row 0.
    EXPECT_EQ(static_cast<int>(Bubble::RootBubbles().size()), roots);
    Bubble* held = Manager().Cannon()->ChargedBubble();
    // Held bubbles are not part of the board, so they must carry neither flag.
    EXPECT_FALSE(held->HasFlag(BubbleFlag::Root) || held->HasFlag(BubbleFlag::Pinned));
}

// Neighbours can be found from the grid or by physics, and both ways must name the same bubbles
// for each cell.
TEST_F(BubbleGame, PhysicalNeighboursAreTheGridNeighbours) {
    Start(11);
    for (auto& row : Manager().AllBubbles) {
        for (Bubble* b : row) {
            if (!b) continue;
            BubbleUtils::InitiateNeighbours(*b);
            // The grid result is copied out of the bubble before the physical search runs, so the
            // two lists stay independent.
            std::vector<Bubble*> grid(b->Neighbours.begin(), b->Neighbours.end());
            Bubble::NeighbourArray physical = BubbleUtils::GetNeighbours(*b);
            std::vector<Bubble*> found(physical.begin(), physical.end());
            // Empty slots are dropped and both lists sorted, because only the set of neighbours
            // counts here and not the slot each one sits in.
            std::erase(grid, nullptr);
            std::erase(found, nullptr);
            std::sort(grid.begin(), grid.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, grid);
        }
    }
}

// Compares the search over linked bubbles with HangingCells, which works on the plain board model,
// over 12 random boards.
TEST_F(BubbleGame, HangingSearchMatchesTheGridOracleOnRandomBoards) {
    Start(3);
    // A generator of its own keeps the boards the same whatever the match draws from its seed.
    Engine::RandomGenerator occupancy(99);
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<std::string> rows;
        for (int y = 0; y < 7; ++y) {
            std::string row;
            // About 62 in 100 cells are filled, which leaves gaps for bubbles to hang loose. The
            // colour merely follows the column, as hanging does not depend on it.
            for (int x = 0; x < (y % 2 ? 10 : 9); ++x)
                row += occupancy.RangeInt(0, 100) < 62 ? "BNPW"[x % 4] : '.';
            rows.push_back(row);
        }
        SetBoard(rows);
        // The grid pass comes first because the physical pass overwrites the neighbour lists that
        // SetBoard left.
        for (bool physical : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "trial " << trial << (physical ? " physical" : " grid"));
            if (physical) {
                for (auto& row : Manager().AllBubbles) {
                    for (Bubble* b : row) {
                        if (b) b->Neighbours = BubbleUtils::GetNeighbours(*b);
                    }
                }
            }
            // The search marks what it visits, so marks from the pass before have to go first.
            BubbleUtils::ClearCommonMarks(Manager().AllBubbles);
            std::vector<Bubble*> connected = BubbleUtils::GetConnectedBubbles();
            std::vector<GridPosition> hanging;
            // Rows are walked from the bottom up and cells from left to right, because the vectors
            // are compared in order and HangingCells lists them that way. Row 0 is left out: it is
            // held by the ceiling.
            for (auto it = Manager().AllBubbles.rbegin(); it != Manager().AllBubbles.rend(); ++it) {
                for (Bubble* b : *it) {
                    if (b && b->GetGridPosition().y > 0 &&
                        std::find(connected.begin(), connected.end(), b) == connected.end()) {
                        hanging.push_back(b->GetGridPosition());
                    }
                }
            }
            EXPECT_EQ(hanging, Manager().Snapshot().HangingCells());
        }
    }
}

TEST_F(BubbleGame, AThirdBubbleOfAColourPopsTheGroupAndOtherColoursDoNot) {
    Start(5);
    SetBoard({"BB.......", "..........", "........."});
    scores.clear();
    // Cell (1, 1) touches both (0, 0) and (1, 0), so the same landing is tried with the wrong
    // colour and then with the right one. The digit in the pool name is the colour, 0 being B.
    Land(*this, "Bubble1", {1, 1});
    EXPECT_EQ(CountScores(kMatch, 10), 0);
    EXPECT_EQ(Manager().OccupiedCount(), 3);

    SetBoard({"BB.......", "..........", "........."});
    scores.clear();
    Land(*this, "Bubble0", {1, 1});
    EXPECT_EQ(CountScores(kMatch, 10), 3);
    // Three pops leave nothing on this board, so it is either idle again or still empty ahead of
    // the next layout.
    EXPECT_TRUE(Manager().IsReady || Manager().OccupiedCount() == 0);
}

TEST_F(BubbleGame, PoppingTheAnchorDropsEverythingBelowWithFallScores) {
    Start(5);
    // The three N cells form a chain whose only hold is the blue at (1, 0). The shot pops the two
    // blues and itself for 3 times 10, the chain then falls for 3 times 20, and the empty board
    // pays 500.
    SetBoard({"BB.......", "..N.......", "..N......", "..N.......", "........."});
    scores.clear();
    Land(*this, "Bubble0", {1, 1}, 8.0);
    EXPECT_EQ(CountScores(kMatch, 10), 3);
    EXPECT_EQ(CountScores(kMatch, 20), 3) << "three hanging bubbles fall and score";
    EXPECT_EQ(CountScores(kLevels, 500), 1) << "nothing was left: the board cleared";
}

TEST_F(BubbleGame, ABombSetOffByAMatchPopsItsRingsOnce) {
    Start(5);
    // Cell (0, 1) is left free for the shot. It touches the blue at (0, 0), which sits beside the
    // bomb at (1, 0), so only two blues are involved and the bomb completes the group.
    SetBoard({"B*PPPPPPP", ".NNNNNNNNN", "WWWWWWWWW"});
    int before = Manager().OccupiedCount();
    scores.clear();
    Land(*this, "Bubble0", {0, 1}, 6.0);
    int bombPops = CountScores(kBonus, 15);
    // Two rings around (1, 0) that exist on the board, the shot and its partner included:
    // row 0: 0, 2, 3; row 1: 0 … 3; row 2: 0 … 2.
    EXPECT_EQ(bombPops, 10);
    EXPECT_EQ(CountScores(kMatch, 10), 0) << "the blast takes the group it covers";
    // The shot adds one, the bomb and its 10 pops take away 11, and each fall award stands for one
    // more bubble gone. With 27 bubbles at the start, 17 remain less the fallen ones.
    EXPECT_EQ(Manager().OccupiedCount(), before + 1 - 11 - CountScores(kMatch, 20));
}

TEST_F(BubbleGame, ClearingTheBoardScoresOnceAndLoadsATransitionLayout) {
    Start(5);
    SetBoard({"BB.......", "..........", "........."});
    scores.clear();
    // No time is run after the landing, so the loop below can catch the caption as soon as it
    // appears.
    Land(*this, "Bubble0", {1, 1}, 0.0);
    int frames = 0;
    while (Manager().ClearCaption().empty() && frames++ < 300) RunFrames(1);
    EXPECT_FALSE(Manager().ClearCaption().empty()) << "a caption shows while the board changes";
    RunSeconds(2.0);
    EXPECT_TRUE(Manager().ClearCaption().empty());
    EXPECT_EQ(CountScores(kLevels, 500), 1);
    EXPECT_EQ(Manager().LevelIndex(), 1);
    EXPECT_GT(Manager().OccupiedCount(), 0);
    const auto& transitions = Manager().Settings()._transitionLevelsAvailable;
    bool isTransition = false;
    // Addresses are compared, so the current level must be an entry of the settings' own list. The
    // loop variable has to be a reference, since a copy would never match.
    for (const auto& level : transitions) isTransition |= (&level == Manager().CurrentLevel());
    EXPECT_TRUE(isTransition);
}

// A bomb that empties the board ends two resolutions at once (the landing's and the
// blast's); the board is still cleared once: one bonus, one next layout, no stray bubbles.
TEST_F(BubbleGame, ABlastThatEmptiesTheBoardClearsItOnce) {
    Start(5);
    SetBoard({"BB*......", "..........", "........."});
    scores.clear();
    Land(*this, "Bubble0", {0, 1}, 4.0);
    EXPECT_EQ(CountScores(kLevels, 500), 1);
    EXPECT_EQ(Manager().LevelIndex(), 1);
    int held = (Manager().Cannon()->ChargedBubble() ? 1 : 0) +
               (Manager().Spawn()->ChargedBubble() ? 1 : 0);
    // A layout loaded twice would leave more bubbles out of the pool than the board and the two
    // holders account for.
    EXPECT_EQ(static_cast<int>(BubbleUtils::LiveBubbles().size()), Manager().OccupiedCount() + held)
        << "every bubble out of its pool is on the board or held";
}

// A group that still names a bubble already back in its pool (a stale neighbour) pops the
// rest and the board goes idle again instead of waiting for that bubble for ever.
TEST_F(BubbleGame, AGroupNamingAPooledBubbleStillFinishes) {
    Start(5);
    // The two N bubbles stay behind, so the board does not empty and no new layout fills the cells
    // checked below.
    SetBoard({"BBB....NN", "..........", "........."});
    // (1, 0) still lists (2, 0) among its neighbours after it went back to its pool.
    BubbleUtils::GetBubble(2, 0)->Release();
    // The shot touches (0, 0), which touches (1, 0): three blues are still a match without the
    // pooled one.
    Bubble* shot = Land(*this, "Bubble0", {0, 1}, 2.0);
    EXPECT_TRUE(Manager().IsReady);
    EXPECT_FALSE(shot->GetGameObject().ActiveSelf()) << "the shot and its partners popped";
    EXPECT_EQ(BubbleUtils::GetBubble(0, 0), nullptr);
    EXPECT_EQ(BubbleUtils::GetBubble(1, 0), nullptr);
}

// A falling bubble that a stale neighbour list still names stays out of the next match,
// so it keeps its falling layer and reaches the bottom instead of falling for ever.
TEST_F(BubbleGame, AFallingBubbleNeverJoinsAMatch) {
    Start(5);
    SetBoard({"BBB....NN", "..........", "........."});
    Bubble* middle = BubbleUtils::GetBubble(1, 0);
    Bubble* falling = BubbleUtils::GetBubble(2, 0);
    // The bubble is dropped by hand, layer first, to have one in mid-fall when the next match is
    // made.
    falling->GetGameObject().SetLayer(Layers::FallingBubble);
    falling->Fall();
    // Plants the stale entry directly: the search that starts from the shot reaches the middle
    // bubble and finds the falling one through this slot.
    middle->Neighbours[5] = falling;
    // The 0.2 s is enough to resolve the match while the bubble is still on its way down, so its
    // layer can be checked before it reaches the border.
    Land(*this, "Bubble0", {0, 1}, 0.2);
    EXPECT_EQ(falling->GetGameObject().Layer(), Layers::FallingBubble);
    RunSeconds(5.0);
    EXPECT_FALSE(falling->GetGameObject().ActiveSelf()) << "it met the bottom border";
    EXPECT_EQ(CountScores(kMatch, 20), 1) << "scored as a fall";
    EXPECT_TRUE(Manager().IsReady);
}

// A shot that a resolution still running drops before its own landing is resolved (it
// hung from bubbles that just popped) matches nothing, falls to the bottom and scores.
TEST_F(BubbleGame, AShotDroppedBeforeItsLandingIsResolvedStillFalls) {
    Start(5);
    SetBoard({"BB.....NN", "..........", "........."});
    // Done step by step instead of through Land, because the drop has to come between the
    // landing's announcement and its resolution.
    Engine::GameObject* object = PoolObject::GetObject("Bubble0");
    Bubble* shot = object->GetComponent<Bubble>();
    shot->InitiateBubble({1, 1});
    EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Invoke(
        std::tuple<Bubble*, Bubble*>{shot, nullptr});
    // No frame has run since the event, so a resolution spread over frames finds the shot already
    // falling.
    shot->GetGameObject().SetLayer(Layers::FallingBubble);
    shot->Fall();
    RunSeconds(0.2);
    EXPECT_EQ(shot->GetGameObject().Layer(), Layers::FallingBubble);
    // Cell (1, 1) touches both blues, so a shot still taken into account would have popped them.
    EXPECT_EQ(BubbleUtils::GetBubble(0, 0) != nullptr, true) << "no match was made with it";
    RunSeconds(5.0);
    EXPECT_FALSE(shot->GetGameObject().ActiveSelf()) << "it met the bottom border";
    EXPECT_EQ(CountScores(kMatch, 20), 1);
    EXPECT_TRUE(Manager().IsReady);
}

TEST_F(BubbleGame, ABubbleSettlingInTheDeathZoneEndsTheMatchOnce) {
    Start(5);
    OpenInput();
    SetBoard({"B........", "B.........", "B........"});
    Engine::GameObject* flying = PoolObject::GetObject("Bubble1");
    // Rows count downwards while world y grows upwards, hence the minus sign. The bubble is in the
    // zone but was never pinned to a cell.
    flying->GetTransform().SetPosition({0, -static_cast<float>(kDeathZoneRow), 0});
    RunFrames(10);
    EXPECT_EQ(endGames, 0) << "a bubble passing through does not end the match";
    // Goes back to its pool so that it plays no part in the landings that follow.
    flying->GetComponent<Bubble>()->Release();

    Land(*this, "Bubble1", {3, kDeathZoneRow}, 1.0);
    // A second bubble settles even deeper, yet the count must stay at one.
    Land(*this, "Bubble2", {5, kDeathZoneRow + 1}, 1.0);
    EXPECT_EQ(endGames, 1);
    EXPECT_FALSE(Manager().IsReady);
}

TEST_F(BubbleGame, ShotsLandOnTheCeilingOrNextToTheBubbleTheyTouch) {
    Start(5);
    SetBoard({"B........", "..........", "........."});
    Engine::Vector2 origin = Manager().Cannon()->Center();
    // The charged bubble sits where the casts begin, so each cast is told about it.
    const Engine::GameObject* held = &Manager().Cannon()->ChargedBubble()->GetGameObject();

    RaycastData up = RaycastManager::RaycastHit2D(origin, {0, 1}, held);
    ASSERT_FALSE(up.hits.empty());
    EXPECT_EQ(up.hits.back().collider->GetGameObject().Tag(), "TopBorder");
    // The contact point lies on the ceiling itself. Moving it 0.2 down puts it clearly inside a
    // cell, which must be the one the cast reports.
    Engine::Vector2 contact = up.hits.back().point + Engine::Vector2{0, -0.2f};
    EXPECT_EQ(up.gridPositionNearBubble, BubbleUtils::WorldToGridPos(contact));
    EXPECT_EQ(up.gridPositionNearBubble.y, 0);

    Engine::Vector2 target = BubbleUtils::GridToWorldPos({0, 0});
    Engine::Vector2 toB = (target - origin).Normalized();
    RaycastData atB = RaycastManager::RaycastHit2D(origin, toB, held);
    ASSERT_FALSE(atB.hits.empty());
    EXPECT_EQ(atB.hits.back().collider->GetGameObject().Name(), "Bubble0");
    GridPosition cell = atB.gridPositionNearBubble;
    EXPECT_TRUE(atB.IsLandable());
    // A distance below 1.2 units means that the landing cell is next to the bubble that was hit,
    // not somewhere further along the path.
    EXPECT_LT(Engine::Vector2::Distance(BubbleUtils::GridToWorldPos(cell), target), 1.2f);

    RaycastData bounce =
        RaycastManager::RaycastHit2D(origin, Engine::Vector2{1, 1.2f}.Normalized(), held);
    ASSERT_GE(bounce.hits.size(), 2u);
    EXPECT_EQ(bounce.hits[0].collider->GetGameObject().Tag(), "Border");
    // A side wall mirrors x and keeps y: a shot along (0.64, 0.77) has to leave along about
    // (-0.64, 0.77). The tolerance of 0.05 covers measuring the second leg from the contact point
    // instead of the centroid.
    Engine::Vector2 first = (bounce.hits[0].centroid - origin).Normalized();
    Engine::Vector2 second = (bounce.hits[1].centroid - bounce.hits[0].point).Normalized();
    EXPECT_NEAR(second.x, -first.x, 0.05f);
    EXPECT_NEAR(second.y, first.y, 0.05f);
    EXPECT_LE(bounce.hits.size(), 11u);
}

TEST_F(BubbleGame, ALaunchedBubbleFliesAndSettlesInItsCell) {
    Start(5);
    OpenInput();
    SetBoard({"B........", "..........", "........."});
    CannonContainer& cannon = *Manager().Cannon();
    // Gives the cannon time to be ready before its charged bubble is fetched.
    RunSeconds(0.5);
    Bubble* shot = cannon.ChargedBubble();
    ASSERT_NE(shot, nullptr);
    RaycastData path =
        RaycastManager::RaycastHit2D(cannon.Center(), {0, 1}, &shot->GetGameObject());
    GridPosition cell = path.gridPositionNearBubble;
    ASSERT_TRUE(cannon.LaunchBubble(path, cannon.Center(), {0, 1}));
    // The first call has used up the charged bubble, so repeating it in the same frame must be
    // refused.
    EXPECT_FALSE(cannon.LaunchBubble(path, cannon.Center(), {0, 1})) << "one bubble per launch";
    RunSeconds(3.0);
    EXPECT_TRUE(shot->HasFlag(BubbleFlag::Pinned));
    EXPECT_EQ(shot->GetGridPosition(), cell);
    // The grid has to agree with the bubble: the cell the cast promised now holds this very shot.
    EXPECT_EQ(BubbleUtils::GetBubble(cell), shot);
}

TEST_F(BubbleGame, APathWithoutAFreeLandingCellIsNotLaunched) {
    Start(5);
    RunSeconds(0.5);
    CannonContainer& cannon = *Manager().Cannon();
    // A default path has no hits and no landing cell. The launch is refused and the bubble stays
    // in the cannon, so the shot is not lost.
    RaycastData nothing;
    EXPECT_FALSE(cannon.LaunchBubble(nothing, cannon.Center(), {0, 1}));
    EXPECT_NE(cannon.ChargedBubble(), nullptr);
}

// The group is 9 + 10 + 9 + 2 blues and the shot, 31 in all; the last row only hangs below it.
TEST_F(BubbleGame, ABigGroupPopsOnePerPhysicsStepUntilTwentyRemain) {
    Start(5);
    SetBoard({"BBBBBBBBB", "BBBBBBBBBB", "BBBBBBBBB", "BB........", "NNNNNNNNN"});
    scores.clear();
    Land(*this, "Bubble0", {2, 3}, 0.3);
    // 0.3 s holds 15 physics steps of 0.02 s. At one pop per step 11 pops bring the group down to
    // 20, so at least 9 must show by now but not yet all 31.
    int early = CountScores(kMatch, 10);
    EXPECT_GE(early, 9) << "one pop per 0.02 s step while more than 20 wait";
    EXPECT_LT(early, 31);
    RunSeconds(3.0);
    EXPECT_EQ(CountScores(kMatch, 10), 31);
}

TEST_F(BubbleGame, ALineBubblePopsTheRestOfItsRow) {
    Start(5);
    SetBoard({"BBBBBBBBB", "N=WPNWPNWP", ".........."});
    scores.clear();
    // The shot at (0, 2) touches the N at (0, 1) and the line bubble at (1, 1). Row 1 has 10
    // cells, so the blast pays for the 9 others, that N included, and only the shot is left to
    // score as a match.
    Land(*this, "Bubble1", {0, 2}, 4.0);
    // Its row-mates, whatever their colours, the matched one included: the blast takes
    // what it covers out of the match.
    EXPECT_EQ(CountScores(kBonus, 15), 9);
    EXPECT_EQ(CountScores(kMatch, 10), 1);
}

// A match reaching a colour-change bubble turns the least-counted other colour into the
// next holder's colour (brown, 2 left, against 3 pinks with the shot), scoring once.
TEST_F(BubbleGame, AColourChangeBubbleRecoloursTheSmallestOtherGroup) {
    Start(5);
    SetBoard({"BBBBB@PPN", "NWWWWWWW..", ".........."});
    // Fixes the target colour at 3, which is otherwise dealt by the game. Colour 3 is then no
    // candidate for recolouring, however many whites there are.
    Manager().Spawn()->ForceBubble(3);
    RunSeconds(0.5);
    ASSERT_EQ(Manager().Spawn()->GetLastColor(), 3);
    scores.clear();
    // Cell (8, 1) touches the pink at (7, 0); the pair of pinks leads on to the colour-change
    // bubble at (5, 0).
    Land(*this, "Bubble2", {8, 1}, 2.0);
    EXPECT_EQ(CountScores(kBonus, Manager().BubbleScoring()._colorBonus.scoreToAdd), 1);
    EXPECT_EQ(CountScores(kMatch, 10), 3) << "the shot and two pinks";
    // These are the two brown cells of the board above. Both the colour used for matches and the
    // one on display must have changed by now.
    for (GridPosition cell : {GridPosition{8, 0}, GridPosition{0, 1}}) {
        auto* bubble = dynamic_cast<ColorBubble*>(BubbleUtils::GetBubble(cell));
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->Color(), 3);
        EXPECT_EQ(bubble->ShownColor(), 3);
    }
    // The 5 blues outnumber the browns, so they keep their colour.
    EXPECT_EQ(dynamic_cast<ColorBubble*>(BubbleUtils::GetBubble(0, 0))->Color(), 0);
}

TEST_F(BubbleGame, CountsMatchTheBoardAndAVanishedColourReplacesTheHeldBubble) {
    Start(5);
    SetBoard({"BBWWWWWWW", "..........", "........."});
    RunSeconds(1.0);
    // The tally covers the board alone: 2 blues and 7 whites, whatever the two holders contain.
    const ColorTally& tally = ColorManager::Instance()->Tally();
    EXPECT_EQ(tally.Count(0), 2);
    EXPECT_EQ(tally.Count(3), 7);
    Bubble* held = Manager().Cannon()->ChargedBubble();
    ASSERT_NE(held, nullptr);
    // The third blue pops the group. The whites stay, so the colour really vanishes instead of a
    // new layout bringing it back.
    Land(*this, "Bubble0", {1, 1}, 3.0);
    EXPECT_EQ(tally.Count(0), 0);
    EXPECT_NE(Manager().Cannon()->GetColor(), 0)
        << "blue left the board, so a blue cannon bubble is replaced";
    EXPECT_NE(Manager().Spawn()->GetColor(), 0);
}

TEST_F(BubbleGame, TheSwapButtonExchangesTheHeldBubblesOnceAtATime) {
    Start(5);
    RunSeconds(1.0);
    Bubble* cannonBubble = Manager().Cannon()->ChargedBubble();
    Bubble* nextBubble = Manager().Spawn()->ChargedBubble();
    ASSERT_TRUE(cannonBubble && nextBubble);
    scene.swapButton->Click();
    EXPECT_TRUE(Manager().Spawn()->IsAnimating());
    // This click falls into the running animation and must be ignored; a second exchange would put
    // both bubbles back where they started.
    scene.swapButton->Click();
    RunSeconds(0.5);
    EXPECT_EQ(Manager().Cannon()->ChargedBubble(), nextBubble);
    EXPECT_EQ(Manager().Spawn()->ChargedBubble(), cannonBubble);
}

// Walks the input through its switches in the order a match meets them: clock start, board change,
// popup and end.
TEST_F(BubbleGame, InputFollowsTheClockTheBoardChangesAndTheGiveUpPopup) {
    Start(5);
    EXPECT_FALSE(scene.input->InputsActive()) << "off until the clock starts";
    OpenInput();
    EXPECT_TRUE(scene.input->InputsActive());
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    EXPECT_FALSE(scene.input->InputsActive());
    // The popup's block outranks the event: turning inputs on while it is set has no effect.
    MatchInputGate::SetBlockedByPopup(true);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_FALSE(scene.input->InputsActive())
        << "a new layout under the give-up popup keeps input off";
    MatchInputGate::SetBlockedByPopup(false);
    // The event is raised again after the block is lifted, and this time it takes effect.
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_TRUE(scene.input->InputsActive());
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    EXPECT_FALSE(scene.input->InputsActive());
    EXPECT_FALSE(Manager().Cannon()->CanLaunch());
}

TEST_F(BubbleGame, TheBotPlaysAndScores) {
    Start(4242);
    OpenInput();
    BubbleBot* attached = BubbleBot::AttachToRunningGame();
    ASSERT_NE(attached, nullptr);
    BubbleBot& bot = *attached;
    // The bounds are loose because this test only asks that the bot shoots and scores; exact
    // figures are pinned by the determinism tests.
    RunSeconds(60.0);
    EXPECT_GT(bot.ShotCount(), 5);
    EXPECT_GT(total, 0);
}

// With nothing to pop in the cannon's colour and a group of the next holder's colour on
// the board, the bot taps the swap button and then pops that group.
TEST_F(BubbleGame, TheBotSwapsWhenTheNextColourHasTheBetterShot) {
    Start(4242);
    OpenInput();
    SetBoard({"PP......W", "..........", "........."});
    // Colour 1 has no partner on this board while colour 2 has a pair, so swapping is the only way
    // to a match. Forcing both holders takes the dealt colours out of it.
    Manager().Cannon()->ForceBubble(1);
    Manager().Spawn()->ForceBubble(2);
    RunSeconds(0.5);
    ASSERT_EQ(Manager().Cannon()->GetColor(), 1);
    ASSERT_EQ(Manager().Spawn()->GetColor(), 2);
    BubbleBot& bot = *BubbleBot::AttachToRunningGame();
    RunSeconds(3.0);
    EXPECT_EQ(bot.SwapCount(), 1);
    EXPECT_GE(bot.ShotCount(), 1);
    // The pair and the shot make 3 pops. The white bubble keeps the board from emptying, so no new
    // layout adds matches to the count.
    EXPECT_EQ(CountScores(kMatch, Manager().BubbleScoring()._orbitMatch.scoreToAdd), 3);
}

// The same seed and the same bot give the same match, score by score.
TEST(BubbleDeterminism, TheSameSeedAndBotPlayTheSameMatch) {
    // The fixture lives inside the lambda, so the first game is torn down before the second
    // begins; state that survived it would show up as a difference.
    auto play = [] {
        BubbleGameFixture game;
        game.Start(777);
        game.OpenInput();
        BubbleBot::AttachToRunningGame();
        game.RunSeconds(25.0);
        std::vector<std::pair<std::string, int>> scores = game.scores;
        // The final bubble count rides along as one more entry, so the comparison covers the board
        // as well as the awards.
        scores.emplace_back("occupied", game.Manager().OccupiedCount());
        return scores;
    };
    auto first = play();
    auto second = play();
    // Guards the comparison below, which two runs without awards would also pass.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
}

// A whole seeded match with the bot, headless as auto-play runs it: its figures are pinned,
// so work on the machinery under the game cannot change what it does. (The bot's own play
// set them: it spreads its aim over four frames since 7420 points in 344 awards, and
// AFixedTouchSequenceScoresAsItAlwaysHas pins the game's rules apart from the bot.)
TEST(BubbleDeterminism, ASeededBotMatchScoresAsItAlwaysHas) {
    BubbleGameFixture game;
    game.Start(777);
    game.OpenInput();
    BubbleBot::AttachToRunningGame();
    game.RunSeconds(180.0);
    // Total and number of awards are both pinned: a change that splits or merges awards can leave
    // the sum as it was.
    EXPECT_EQ(game.total, 6860);
    EXPECT_EQ(game.scores.size(), 337u);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing

namespace Velmora::Bubble::Testing {
namespace {

// A local session that differs only in reporting a tutorial.
class TutorialSession : public LocalMatchSession {
  public:
    bool IsInTutorial() const override { return true; }
};

// A tutorial round never ends the match, and the zone is armed again for the real match.
TEST_F(BubbleGame, TheDeathZoneIsInertInATutorial) {
    // Installed before Start, so the round is a tutorial from its first frame.
    MatchSession::Install(std::make_shared<TutorialSession>());
    Start(5);
    OpenInput();
    SetBoard({"B........", "B.........", "B........"});
    Land(*this, "Bubble1", {3, kDeathZoneRow}, 1.0);
    RunFrames(10);
    EXPECT_EQ(endGames, 0);
    // Removes the tutorial session without restarting the game. The next landing in the zone must
    // then end the match, so the earlier one has not used the zone up.
    MatchSession::Install(nullptr);
    Land(*this, "Bubble2", {5, kDeathZoneRow + 1}, 1.0);
    EXPECT_EQ(endGames, 1);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing
