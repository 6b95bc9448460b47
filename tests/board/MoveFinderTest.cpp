// The bitboard move test against the planner's own test, on random boards and on a live board
// changed piece by piece and cell by cell, and a table of single-move boards: each must be
// found by both tests and by the hint, so that the board is not shuffled.

#include "game/board/MoveFinder.h"
#include "engine/base/Random.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"
#include "tests/board/PlanBoards.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

using Plan = std::array<int, BOARD_CELLS>;

bool plannersTest(const PlanBoard& board, const Plan& plan) {
    Plan copy = plan;
    return BoardPlanner(copy).hasMatchColor(board);
}

bool finderTest(const PlanBoard& board, const Plan& plan) {
    return moves::hasMove(moves::boardsOf(board, plan));
}

// A piece drawn from what boards hold: mostly plain gems, some specials, colourless pieces
// and empty cells.
int randomPiece(std::mt19937& rng, int colours) {
    const int colour = std::uniform_int_distribution<int>(1, colours)(rng);
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
        return 0;
    case 1:
        return board::makeGem(std::uniform_int_distribution<int>(1, 9)(rng), colour);
    case 2:
        return board::makeGem(std::uniform_int_distribution<int>(0, 9)(rng), GEM_COLOR_NONE);
    default:
        return colour;
    }
}

TEST(MoveFinderBoardsTest, AgreesWithThePlannersTestOnRandomBoards) {
    std::mt19937 rng(17);
    int withMove = 0;
    for (int round = 0; round < 4000; ++round) {
        // Diagonal stripes (no move) with a few random changes: boards near the edge of
        // having a move, where a wrong shift or mask shows.
        const int colours = std::uniform_int_distribution<int>(4, 7)(rng);
        PlanBoard board = rules_test::openBoard(colours);
        Plan plan{};
        for (int i = 0; i < BOARD_CELLS; ++i) {
            board.gems[i] = (board::rowOf(i) + board::colOf(i)) % colours + 1;
        }
        const int changes = std::uniform_int_distribution<int>(0, 8)(rng);
        std::uniform_int_distribution<int> anyCell(0, BOARD_CELLS - 1);
        for (int k = 0; k < changes; ++k) {
            const int i = anyCell(rng);
            switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0:
                rules_test::makeHole(board, i);
                break;
            case 1:
                rules_test::lockCell(board, i);
                break;
            case 2:
                board.matchable[i] = false;
                break;
            case 3:
                plan[i] = std::uniform_int_distribution<int>(-1, 0)(rng) == 0
                              ? randomPiece(rng, colours)
                              : -1;
                break;
            default:
                board.gems[i] = randomPiece(rng, colours);
                break;
            }
        }
        const bool expected = plannersTest(board, plan);
        ASSERT_EQ(finderTest(board, plan), expected) << "round " << round;
        withMove += expected ? 1 : 0;
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(withMove, 1000);
    EXPECT_LT(withMove, 3000);
}

// -- single-move boards

// Three cells of one colour in a row or column, one of them still a swap away.
struct SingleMove {
    const char* name;
    std::vector<int> lined; // the two pieces already in place
    int gap;                // the cell the third piece swaps into
    int mover;              // where the third piece stands, a neighbour of `gap`
};

std::ostream& operator<<(std::ostream& out, const SingleMove& move) {
    return out << move.name;
}

// Diagonal stripes of colours 2 to 6: no line, and no swap makes one.
std::vector<std::string> stripes() {
    std::vector<std::string> rows;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        std::string text;
        for (int col = 0; col < BOARD_COLS; ++col) {
            text += static_cast<char>('2' + (row + col) % 5);
        }
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> singleMoveRows(const SingleMove& move) {
    std::vector<std::string> rows = stripes();
    for (int i : move.lined) {
        rows[board::rowOf(i)][board::colOf(i)] = '1';
    }
    rows[board::rowOf(move.mover)][board::colOf(move.mover)] = '1';
    return rows;
}

class SingleMoveTest : public BoardFixture, public ::testing::WithParamInterface<SingleMove> {};

TEST_P(SingleMoveTest, BothTestsFindTheMoveAndTheBoardIsNotShuffled) {
    const SingleMove& move = GetParam();
    startOpenBoard();
    setGems(singleMoveRows(move));
    m_logic->m_plan.fill(0);
    const PlanBoard board = m_logic->getPlanBoard();
    ASSERT_EQ(rules_test::countMoves(codes(), board), 1) << "the layout offers one move only";

    EXPECT_TRUE(plannersTest(board, m_logic->m_plan));
    EXPECT_TRUE(finderTest(board, m_logic->m_plan));
    EXPECT_TRUE(m_logic->hasMatchColor());

    // The resting board's hint finds the move instead of shuffling.
    frame();
    EXPECT_TRUE(m_logic->hasHelpAnim());
    EXPECT_TRUE(m_logic->m_delayGemClears.empty()) << "shuffled";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SingleMoveTest,
    ::testing::Values(
        SingleMove{"RowRightEndFromBelowInTheTopRightCorner",
                   {cell(0, 6), cell(0, 7)},
                   cell(0, 8),
                   cell(1, 8)},
        SingleMove{"RowLeftEndFromAboveInTheBottomLeftCorner",
                   {cell(9, 1), cell(9, 2)},
                   cell(9, 0),
                   cell(8, 0)},
        SingleMove{"RowMiddleFromBelow", {cell(4, 3), cell(4, 5)}, cell(4, 4), cell(5, 4)},
        SingleMove{"RowRightEndAlongTheRow", {cell(5, 2), cell(5, 3)}, cell(5, 4), cell(5, 5)},
        SingleMove{"RowLeftEndAlongTheRow", {cell(6, 4), cell(6, 5)}, cell(6, 3), cell(6, 2)},
        SingleMove{"ColumnBottomEndFromTheRightOnTheLeftEdge",
                   {cell(7, 0), cell(8, 0)},
                   cell(9, 0),
                   cell(9, 1)},
        SingleMove{"ColumnTopEndFromTheLeftOnTheRightEdge",
                   {cell(1, 8), cell(2, 8)},
                   cell(0, 8),
                   cell(0, 7)},
        SingleMove{"ColumnMiddleFromTheLeft", {cell(3, 5), cell(5, 5)}, cell(4, 5), cell(4, 4)},
        SingleMove{
            "ColumnBottomEndAlongTheColumn", {cell(2, 2), cell(3, 2)}, cell(4, 2), cell(5, 2)},
        SingleMove{"ColumnTopEndAlongTheColumn", {cell(6, 6), cell(7, 6)}, cell(5, 6), cell(4, 6)}),
    [](const ::testing::TestParamInfo<SingleMove>& param) {
        return std::string(param.param.name);
    });

class LiveMoveFinderTest : public BoardFixture {};

TEST_F(LiveMoveFinderTest, BoardWithoutAMoveIsShuffled) {
    // The counterpart of the table: the same stripes without the planted move.
    startOpenBoard();
    setGems(stripes());
    m_logic->m_plan.fill(0);
    const PlanBoard board = m_logic->getPlanBoard();
    ASSERT_EQ(rules_test::countMoves(codes(), board), 0);
    EXPECT_FALSE(plannersTest(board, m_logic->m_plan));
    EXPECT_FALSE(m_logic->hasMatchColor());
    frame();
    EXPECT_FALSE(m_logic->m_delayGemClears.empty());
}

// -- the live board

TEST_F(LiveMoveFinderTest, FollowsEveryChangeOfPiecesCellsAndPlan) {
    startOpenBoard();
    setGems(stripes());
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> anyCell(0, BOARD_CELLS - 1);
    const std::vector<int> blocks{board::makeBlock(BOTTOM_NORMAL), board::makeBlock(BOTTOM_NONE),
                                  board::makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1),
                                  board::makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 1),
                                  board::makeBlock(BOTTOM_ROPE, ROPE_RIGHT | ROPE_DOWN)};
    int withMove = 0;
    for (int step = 0; step < 1500; ++step) {
        const int i = anyCell(rng);
        const int j = board::neighbour(i, step % 2 == 0 ? DIR_RIGHT : DIR_DOWN);
        GemObject* gem = m_base->gem(i);
        switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
        case 0:
            m_base->block(i)->setCode(blocks[step % blocks.size()]);
            break;
        case 1:
            gem->setCode(0);
            break;
        case 2:
            if (j >= 0) {
                gem->exChangeWithGemObject(m_base->gem(j));
            }
            break;
        case 3:
            if (j >= 0) {
                gem->toGemObject(m_base->gem(j));
            }
            break;
        case 4:
            m_logic->m_plan[i] = std::uniform_int_distribution<int>(-1, 1)(rng) * (1 + i % 6);
            break;
        case 5:
            // A piece of any colour takes one when it is made.
            gem->newGem(
                board::makeGem(std::uniform_int_distribution<int>(0, 2)(rng), GEM_COLOR_ANY));
            break;
        default:
            gem->setCode(randomPiece(rng, 6));
            break;
        }
        const bool expected = plannersTest(m_logic->getPlanBoard(), m_logic->m_plan);
        ASSERT_EQ(m_logic->hasMatchColor(), expected) << "step " << step;
        withMove += expected ? 1 : 0;
    }
    EXPECT_GT(withMove, 100);
    EXPECT_LT(withMove, 1400);
}

} // namespace
