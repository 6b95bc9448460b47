/*
 * Checks the shared board state on its own: the blank cells and pieces it starts with, when the
 * level's goals count as met, and which colours a chameleon may turn to. The tests reach the state
 * through one singleton, fill cells or goal arrays directly, then call the rule under test.
 */
#include "game/board/GameBase.h"

#include "engine/base/Random.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

namespace {

class GameBaseTest : public BoardFixture {};

TEST_F(GameBaseTest, StartsWithEmptyCellsAndPieces) {
    GameBase* base = GameBase::getInstance();
    EXPECT_EQ(GameBase::getInstance(), base);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        EXPECT_EQ(base->block(i)->getCode(), 0);
        // Position -1 means the block has not been given a cell yet; code 0 is a block with
        // nothing on it.
        EXPECT_EQ(base->block(i)->getPos(), -1);
        EXPECT_TRUE(base->gem(i)->isEmpty());
        EXPECT_EQ(base->gem(i)->getColorCount(), 6);
        EXPECT_FALSE(base->gem(i)->hasPreBomb());
    }
    GameBase::clearInstance();
    EXPECT_EQ(GameBase::peekInstance(), nullptr);
}

struct GoalCase {
    const char* name;
    // Target and progress share the slot index, and a target of 0 means that goal is not set. With
    // no goal set at all the level is not finished.
    std::array<int, 12> target;
    std::array<int, 12> current;
    bool finished;
};

class WinConditions : public GameBaseTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(WinConditions, AreFinishedWhenEverySetGoalIsMet) {
    GameBase* base = GameBase::getInstance();
    base->m_winTarget = GetParam().target;
    base->m_winCurrent = GetParam().current;
    EXPECT_EQ(base->Win_Condition_Finished(), GetParam().finished);
}

// In StoneShort slot 6 has 6000 of 5000, but the surplus does not make up for slot 8, which stands
// at 2 of 3.
INSTANTIATE_TEST_SUITE_P(
    Goals, WinConditions,
    ::testing::Values(
        GoalCase{"NoGoals", {}, {}, false}, GoalCase{"OneMet", {0, 20}, {0, 20}, true},
        GoalCase{"OneShort", {0, 20}, {0, 19}, false},
        GoalCase{
            "ScoreAndStone", {0, 0, 0, 0, 0, 0, 5000, 0, 3}, {0, 0, 0, 0, 0, 0, 5000, 0, 3}, true},
        GoalCase{
            "StoneShort", {0, 0, 0, 0, 0, 0, 5000, 0, 3}, {0, 0, 0, 0, 0, 0, 6000, 0, 2}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameBaseTest, ChameleonNeverTakesAColourThatWouldLineUp) {
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        base->block(i)->setPos(i);
        base->block(i)->setCode(board::makeBlock(BOTTOM_NORMAL));
        base->gem(i)->setPos(i);
    }
    // Rows are nine cells long, so 40 is row 4, column 4; its neighbours are 39 and 41 in the row,
    // 31 and 49 in the column.
    const int centre = 40;
    base->gem(centre)->newGem(92);
    base->gem(38)->newGem(1); // two of colour 1 to the left
    base->gem(39)->newGem(1);
    base->gem(49)->newGem(1); // two of colour 1 below
    base->gem(58)->newGem(1);
    base->gem(41)->newGem(3); // colour 3 to the right, but only one
    base->gem(42)->newGem(4);
    base->gem(31)->newGem(5); // colour 5 above, but the second cell is a stone
    base->gem(22)->newGem(5);
    base->block(22)->setCode(board::makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 1));

    bool sawFive = false;
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        engine::seedRandom(seed);
        // Back to colour 2 before each draw, so every seed faces the same choice: 1 would line up
        // and 2 is the current colour, which leaves 3 to 6.
        base->gem(centre)->changeColor(2);
        base->changeRandomGemColors();
        const int colour = base->gem(centre)->getColor();
        ASSERT_NE(colour, 1);
        ASSERT_NE(colour, 2);
        ASSERT_GE(colour, 1);
        ASSERT_LE(colour, 6);
        EXPECT_EQ(base->gem(centre)->getType(), GEM_CHAMELEON);
        sawFive = sawFive || colour == 5;
    }
    EXPECT_TRUE(sawFive);                    // a pair broken by a stone forbids nothing
    EXPECT_EQ(base->gem(38)->getColor(), 1); // plain gems are left alone
}

} // namespace
