/*
 * Checks how pieces drop, slide, pass through doors and enter from spawners, and how delayed
 * creations take effect. Tests start from an open board emptied of pieces, lay out blocks as rows
 * of characters and pieces as numeric codes, and read the codes back afterwards. Some run frames
 * until the board settles; others call a single GameLogic rule, which changes the cells at once
 * without a frame. With direct calls no time passes, so a wait is ended by updating the block or
 * piece object that keeps it. Tests of random spawning repeat the draw many times, emptying the
 * spawner's cell after each draw, and compare the collected results.
 */
#include "engine/scene/Node.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <set>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

class FallBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
        // Removes the pieces of the starting board, so that pieceCount() and the colour counts
        // used by the spawners see only what a test places itself.
        setGems({});
    }

    // Counts occupied cells by their non-zero code. Tests compare it with the number of pieces
    // placed, which catches a fall that copies or loses one.
    int pieceCount() const {
        int count = 0;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            count += code(i) != 0 ? 1 : 0;
        }
        return count;
    }
};

// -- falling

TEST_F(FallBoardTest, PieceFallsOneCellPerStepToTheBottom) {
    setGem(cell(0, 4), 3);
    frame();
    EXPECT_EQ(code(cell(0, 4)), 0);
    EXPECT_EQ(code(cell(1, 4)), 3);
    // The code arrives in the new cell as soon as the step starts; m_moving marks that the step is
    // still running, and it holds back the next one.
    EXPECT_TRUE(m_base->gem(cell(1, 4))->m_moving);
    // Still moving after the next frame: a step takes 0.06 s.
    frame();
    EXPECT_EQ(code(cell(1, 4)), 3);
    settle();
    EXPECT_EQ(code(cell(9, 4)), 3);
    EXPECT_EQ(pieceCount(), 1);
}

TEST_F(FallBoardTest, ColumnFallsAsAWholeIntoAGap) {
    // The 1, 2, 1 in rows 3 to 5 have two empty cells below them and the 3 in row 8 has one. The 3
    // lands in row 9 and the others stack above it in their old order, in rows 6 to 8.
    setGems({"", "", "", "1", "2", "1", "", "", "3"});
    settle();
    EXPECT_EQ(code(cell(9, 0)), 3);
    EXPECT_EQ(code(cell(8, 0)), 1);
    EXPECT_EQ(code(cell(7, 0)), 2);
    EXPECT_EQ(code(cell(6, 0)), 1);
    EXPECT_EQ(pieceCount(), 4);
}

TEST_F(FallBoardTest, UnderAnObstacleTheLeftDiagonalComesFirstThenTheRight) {
    // The obstacles at both sides of the piece cut off the cells below them from straight falls,
    // so (6, 3) and (6, 5) can only be filled diagonally. The one in row 6 keeps the piece from
    // dropping straight down.
    setBlocks({"", "", "", "", "", "...S.S...", "....S...."});
    setGem(cell(5, 4), 2);
    m_logic->checkGemMove(cell(5, 4));
    EXPECT_EQ(code(cell(6, 3)), 2) << "down-left";
    setGem(cell(5, 4), 3);
    m_logic->checkGemMove(cell(5, 4));
    EXPECT_EQ(code(cell(6, 5)), 3) << "down-right once the left is taken";
    EXPECT_EQ(code(cell(5, 4)), 0);
}

TEST_F(FallBoardTest, GapReachableFromAboveIsNotFilledDiagonally) {
    // The cells beside the piece are ordinary and empty: pieces falling through them fill the
    // gaps below, so this piece stays.
    setBlocks({"", "", "", "", "", "", "....S...."});
    setGem(cell(5, 4), 2);
    m_logic->checkGemMove(cell(5, 4));
    EXPECT_EQ(code(cell(5, 4)), 2);
}

TEST_F(FallBoardTest, RopeOnTheBottomEdgeHoldsThePieceUp) {
    // The cell below is open and empty, so the rope is the only thing that can stop the fall.
    setBlocks({"", "", "", "", "...._...."});
    setGem(cell(4, 4), 2);
    settle();
    EXPECT_EQ(code(cell(4, 4)), 2);
    EXPECT_EQ(code(cell(5, 4)), 0);
}

// -- holding cells

struct HoldCase {
    const char* name;
    std::vector<std::string> blocks;
    int holding; // the cell that holds
};

class HoldingTest : public FallBoardTest, public ::testing::WithParamInterface<HoldCase> {};

// Tries the same move twice, once during the hold and once after it. The second try shows that the
// layout does allow a move, so the first was stopped by the hold alone.
TEST_P(HoldingTest, PieceWaitsAndDoesNotSlidePast) {
    const HoldCase& c = GetParam();
    setBlocks(c.blocks);
    setGem(cell(2, 4), 2);
    m_base->block(c.holding)->hold(0.5f);
    m_logic->checkGemMove(cell(2, 4));
    EXPECT_EQ(code(cell(2, 4)), 2);
    // Once the hold is over the piece goes on.
    m_base->block(c.holding)->update(0.5f);
    m_logic->checkGemMove(cell(2, 4));
    EXPECT_EQ(code(cell(2, 4)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoldingTest,
    ::testing::Values(
        // The cell below holds; the diagonals would be open.
        HoldCase{"Below", {"", "", "...S.S..."}, cell(3, 4)},
        // The piece's own cell holds.
        HoldCase{"Own", {"", "", ""}, cell(2, 4)},
        // Blocked below; the lower-left cell holds and the right diagonal is not tried.
        HoldCase{"BelowLeft", {"", "", "...S.S...", "....S...."}, cell(3, 3)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A destroyed piece leaves its cell busy for 0.5 s: the piece above does not fall in yet.
TEST_F(FallBoardTest, PieceWaitsOverTheCellOfAPieceJustDestroyed) {
    setGem(cell(8, 4), 2);
    setGem(cell(9, 4), 3);
    m_logic->Bomb(cell(9, 4), -1, true);
    ASSERT_EQ(code(cell(9, 4)), 0);
    m_logic->checkGemMove(cell(8, 4));
    EXPECT_EQ(code(cell(8, 4)), 2);
    // This wait is kept by the emptied piece object of the cell, not by its block as in the
    // holding tests, so it is the piece that gets updated.
    m_base->gem(cell(9, 4))->update(0.5f);
    m_logic->checkGemMove(cell(8, 4));
    EXPECT_EQ(code(cell(9, 4)), 2);
}

// -- doors

struct DoorCase {
    const char* name;
    bool exitPresent;
    int exitGem;   // a piece already on the exit
    bool exitBusy; // the exit's piece object was just emptied
    bool exitLocked;
    bool passes;
};

class DoorTest : public FallBoardTest, public ::testing::WithParamInterface<DoorCase> {};

// Runs one layout with a single condition changed per case. Only a present, empty, idle and
// unlocked exit takes the piece; otherwise both cells must keep what they had.
TEST_P(DoorTest, EntranceSendsItsPieceToTheExitOrKeepsIt) {
    const DoorCase& c = GetParam();
    const int entrance = cell(3, 4);
    const int exit = cell(7, 2);
    // Without the O, cell (7, 2) is an ordinary open cell, and the entrance has no partner to send
    // its piece to.
    setBlocks({"", "", "", "....I", "", "", "", c.exitPresent ? "..O" : ""});
    setGem(entrance, 5);
    if (c.exitGem) {
        setGem(exit, c.exitGem);
    }
    m_base->gem(exit)->m_busy = c.exitBusy;
    if (c.exitLocked) {
        m_base->block(exit)->setTopType(TOP_LOCK);
        m_base->block(exit)->setTopNum(1);
    }
    m_logic->checkGemMove(entrance);
    if (c.passes) {
        EXPECT_EQ(code(entrance), 0);
        EXPECT_EQ(code(exit), 5);
        EXPECT_TRUE(m_base->gem(exit)->m_moving);
    } else {
        EXPECT_EQ(code(entrance), 5);
        // An exitGem of 0 means no piece was placed, so this also checks that a busy, locked or
        // missing exit stays empty.
        EXPECT_EQ(code(exit), c.exitGem);
    }
    // A piece on an entrance never falls any other way.
    EXPECT_EQ(code(cell(4, 4)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorTest,
                         ::testing::Values(DoorCase{"Free", true, 0, false, false, true},
                                           DoorCase{"Occupied", true, 3, false, false, false},
                                           DoorCase{"Busy", true, 0, true, false, false},
                                           DoorCase{"Locked", true, 0, false, true, false},
                                           DoorCase{"Missing", false, 0, false, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FallBoardTest, DoorPieceSettlesBelowTheExitAndNothingFallsIntoTheExitFromAbove) {
    setBlocks({"", "", "", "....I", "", "", "", "..O"});
    setGem(cell(3, 4), 5);
    setGem(cell(6, 2), 4);
    // The position is a cell index, row times nine plus column, here 65; -1 is the answer for a
    // door number that has no exit on the board.
    EXPECT_EQ(m_logic->getDoorOutPosByID(1), cell(7, 2));
    EXPECT_EQ(m_logic->getDoorOutPosByID(2), -1);
    settle();
    EXPECT_EQ(code(cell(6, 2)), 4) << "the exit takes nothing from above";
    EXPECT_EQ(code(cell(9, 2)), 5) << "the door's piece fell on from the exit";
}

// -- spawners

TEST_F(FallBoardTest, SpawnedPieceIsHiddenUntilItMovesOut) {
    setBlocks({"....G"});
    m_logic->updateBlockGun();
    GemObject* spawned = m_base->gem(cell(0, 4));
    ASSERT_FALSE(spawned->isEmpty());
    ASSERT_NE(spawned->getSprite(), nullptr);
    EXPECT_FALSE(spawned->getSprite()->isVisible());
    const int dealt = spawned->getCode();
    m_logic->checkGemMove(cell(0, 4));
    EXPECT_EQ(code(cell(1, 4)), dealt);
    EXPECT_TRUE(m_base->gem(cell(1, 4))->getSprite()->isVisible());
    // A spawner deals straight down only.
    setBlocks({"...SGS...", "....S"});
    m_logic->updateBlockGun();
    m_logic->checkGemMove(cell(0, 4));
    EXPECT_NE(code(cell(0, 4)), 0);
    EXPECT_EQ(code(cell(1, 3)), 0);
    EXPECT_EQ(code(cell(1, 5)), 0);
}

TEST_F(FallBoardTest, WithTwoColoursEverySpawnedPieceHasColourOne) {
    m_logic->m_maxColorCount = 2;
    setBlocks({"G...K"});
    // Colour 2 is on the board ten times and colour 1 eight times. With two colours both rank as
    // the most frequent and are left out, and the fallback is colour 1 whatever the counts.
    setGems({"", "", "", "", "", "", "", "", "222222222", "211111111"});
    std::set<int> colours;
    for (int k = 0; k < 60; ++k) {
        m_logic->updateBlockGun();
        colours.insert(code(cell(0, 0)) % 10);
        // The K spawner may also deal the blocker 107, whose last digit is not a colour, so it is
        // counted as 1 to keep it out of the comparison.
        colours.insert(code(cell(0, 4)) == 107 ? 1 : code(cell(0, 4)) % 10);
        setGem(cell(0, 0), 0);
        setGem(cell(0, 4), 0);
    }
    EXPECT_EQ(colours, std::set<int>{1});
}

TEST_F(FallBoardTest, SpawnerNeverCompletesAColumnBelowIt) {
    setBlocks({"....G"});
    // Colours 1 and 2 are the most frequent; the two pieces below the spawner are colour 3.
    setGems({"", "....3", "....3", "", "", "", "", "111111111", "222222222"});
    std::set<int> colours;
    for (int k = 0; k < 200; ++k) {
        m_logic->updateBlockGun();
        colours.insert(code(cell(0, 4)));
        setGem(cell(0, 4), 0);
    }
    // Colours 1 and 2, nine pieces each, drop out as the most frequent, and 3 drops out because it
    // would make three in the column. That leaves 4, 5 and 6, and the many draws let each of them
    // turn up.
    EXPECT_EQ(colours, (std::set<int>{4, 5, 6}));
}

TEST_F(FallBoardTest, NoGoldWithoutAGoldGoal) {
    setBlocks({"....G"});
    m_logic->m_maxGoldCount = 5;
    // Lets the spawner deal, moves the piece out to (1, 4), counts it if it is gold (117) and
    // removes it. No gold is left on the board between rounds, so the rule sees only what the test
    // set up.
    auto gunGold = [&](int times) {
        int gold = 0;
        for (int k = 0; k < times; ++k) {
            m_logic->updateBlockGun();
            m_logic->checkGemMove(cell(0, 4));
            gold += code(cell(1, 4)) == 117 ? 1 : 0;
            setGem(cell(1, 4), 0);
        }
        return gold;
    };
    EXPECT_EQ(gunGold(100), 0);
    // With a goal of three the first piece out is gold, as no gold is on the board.
    m_base->m_winTarget[WIN_GOLD] = 3;
    // One round is enough, because gold is certain while none is on the board and there is room
    // under both the maximum and the goal.
    EXPECT_EQ(gunGold(1), 1);
    // Two collected and one on the board reach the goal: no more.
    m_base->m_winCurrent[WIN_GOLD] = 2;
    setGem(cell(8, 8), 117);
    EXPECT_EQ(gunGold(100), 0);
}

TEST_F(FallBoardTest, SpawnersRespectTheMaximaOfWhatIsOnTheBoard) {
    setBlocks({"G...K"});
    m_logic->m_maxGemEggCount = 1;
    m_logic->m_maxGemTimebombCount = 1;
    m_logic->m_maxGemTimeCount = 1;
    // One of each is on the board already, and ten blockers.
    setGems({"", "", "", "", "", "", "", "", "", ""});
    setGem(cell(9, 0), 82);
    setGem(cell(9, 1), 3102);
    setGem(cell(9, 2), 52);
    for (int col = 0; col < 9; ++col) {
        setGem(cell(8, col), 107);
    }
    // The tenth blocker, after the nine in row 8. With nine on the board the K spawner could still
    // deal another.
    setGem(cell(7, 0), 107);
    std::set<int> types;
    for (int k = 0; k < 300; ++k) {
        m_logic->updateBlockGun();
        // Dividing by ten drops the colour digit: 82 gives 8, 3102 gives 310, 107 gives 10 and a
        // plain 4 gives 0, so one special piece would add a second entry to the set.
        types.insert(code(cell(0, 0)) / 10);
        types.insert(code(cell(0, 4)) / 10);
        setGem(cell(0, 0), 0);
        setGem(cell(0, 4), 0);
    }
    EXPECT_EQ(types, std::set<int>{GEM_NORMAL});
}

// -- delayed creations

TEST_F(FallBoardTest, DelayedCreationsMakeTheirPieceAndHitItAsAsked) {
    auto queue = [&](int pos, int gemCode, float delay, float bombDelay) {
        // This is the list on m_base, which updateCreateGems() works through. The first deal and
        // the shuffle fill the list of the same name on m_logic.
        m_base->m_delayGemCreates.push_back(
            engine::make_ref<DelayGemCreate>(pos, gemCode, delay, bombDelay));
    };
    queue(cell(2, 2), 21, 0.1f, -2);  // left alone (the magic wand)
    queue(cell(4, 4), 13, 0.0f, -1);  // destroyed at once
    queue(cell(6, 6), 3, 0.0f, 0.5f); // a pending detonation
    m_logic->updateCreateGems(0.05f);
    EXPECT_EQ(code(cell(2, 2)), 0) << "not yet";
    EXPECT_EQ(code(cell(4, 4)), 0) << "made and destroyed in the same frame";
    // The destroyed 13 is a column gem, so its blast is queued as a special bomb. The other two
    // pieces add none.
    ASSERT_EQ(m_logic->m_specialBombs.size(), 1u);
    EXPECT_EQ(m_logic->m_specialBombs[0]->type, BOMB_COLUMN);
    EXPECT_EQ(code(cell(6, 6)), 3);
    EXPECT_FLOAT_EQ(m_base->gem(cell(6, 6))->getPreBomb(), 0.5f);
    EXPECT_EQ(m_base->m_delayGemCreates.size(), 1u);

    // Brings the total to 0.1 s, when the last record falls due; its bombDelay of -2 leaves the
    // new piece with no detonation pending.
    m_logic->updateCreateGems(0.05f);
    EXPECT_EQ(code(cell(2, 2)), 21);
    EXPECT_FALSE(m_base->gem(cell(2, 2))->m_justCreated) << "it can be hit this frame";
    EXPECT_FALSE(m_base->gem(cell(2, 2))->hasPreBomb());
    EXPECT_TRUE(m_base->m_delayGemCreates.empty());
}

} // namespace
