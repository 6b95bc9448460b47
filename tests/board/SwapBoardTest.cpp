/*
 * Exchanges pieces on a live board, by direct calls to the rules engine and by touches, and checks
 * what each attempt costs and leaves behind. A test lays out blocks and pieces as text rows, acts
 * through m_logic, then reads codes, moves left, selection and queued bombs from the shared board
 * state. Some checks must come before settle(), which runs the motion and clears to their end, and
 * others after it. Touch tests also need a piece running the hint, or a guide step showing, before
 * the first touch is accepted.
 */
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <string>
#include <vector>

using rules_test::cell;

namespace {

class SwapBoardTest : public BoardFixture {
protected:
    // The base set-up has to run first, since the open board is started on what it prepares. The
    // tests below count on that board having 20 moves.
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }

    float movesLeft() const { return m_base->m_loseLeft[LOSE_STEP]; }
    // Tells a refused exchange from one that goes out and comes back. Both end with the same
    // codes, so it has to be asked before the board settles.
    bool anyMoving() const {
        for (const auto& gem : m_base->m_gems) {
            if (gem->m_moving) {
                return true;
            }
        }
        return false;
    }
    // The board is ready for input: some piece runs the hint.
    void armHint(int at) { m_base->gem(at)->showHelpAnim(); }
};

// Pieces on the last two rows, so that settling moves nothing but the exchange.
const std::vector<std::string> kNoLine{"", "", "", "", "", "", "", "", "12", "34"};
// Swapping the first two pieces of row 8 turns 1 2 1 1 into 2 1 1 1, a line of three in columns 1
// to 3. Row 9 stays 3 4 3 4 and makes no line of its own.
const std::vector<std::string> kLineAfterSwap{"", "", "", "", "", "", "", "", "1211", "3434"};

// Row 8 becomes 2 1 over 3 4, which is no line, so the pieces travel back. Codes and moves are
// compared after settling, when the return trip is over.
TEST_F(SwapBoardTest, ExchangeWithoutALineGoesOutAndBackForFree) {
    setGems(kNoLine);
    const auto before = codes();
    m_logic->exChangeGems(cell(8, 0), cell(8, 1));
    // These flags describe an exchange under way, so they are read before settle().
    EXPECT_TRUE(m_base->gem(cell(8, 0))->m_moving);
    EXPECT_TRUE(m_base->gem(cell(8, 0))->m_noBounce);
    settle();
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(movesLeft(), 20);
}

TEST_F(SwapBoardTest, ExchangeMakingALineSpendsAMoveAndClearsIt) {
    setGems(kLineAfterSwap);
    // A value other than zero makes the reset visible. The exchange sets it to 0 and the one line
    // cleared while settling raises it to 1.
    m_logic->m_combo = 4;
    m_logic->exChangeGems(cell(8, 1), cell(8, 0));
    EXPECT_EQ(movesLeft(), 19);
    EXPECT_EQ(m_logic->m_combo, 0) << "a new move starts its own combo";
    // The codes change places inside the call itself, before a frame has run.
    EXPECT_EQ(code(cell(8, 0)), 2);
    EXPECT_EQ(code(cell(8, 1)), 1);
    settle();
    EXPECT_EQ(code(cell(8, 0)), 2);
    // Nothing lies above row 8, so the three cleared cells stay empty after settling.
    for (int col = 1; col < 4; ++col) {
        EXPECT_EQ(code(cell(8, col)), 0) << col;
    }
    EXPECT_EQ(m_logic->m_score, 30);
    EXPECT_EQ(m_logic->m_combo, 1);
}

// The bomb 47 is selected beside a plain 2. As in the swap table's row for 47 with 5, the selected
// piece is used up and the other is spared, so cell (4, 3) empties at once while the 2 stays put.
// The effect itself waits in m_specialBombs, which is why the board is not settled here.
TEST_F(SwapBoardTest, ColourBombGoesOffInPlaceAndSpendsAMove) {
    setGems({"", "", "", "", "....2"});
    setGem(cell(4, 3), 47);
    m_logic->m_combo = 2;
    m_logic->exChangeGems(cell(4, 3), cell(4, 4));
    EXPECT_EQ(movesLeft(), 19);
    EXPECT_EQ(m_logic->m_combo, 2) << "a colour-bomb exchange keeps the combo";
    EXPECT_FALSE(anyMoving());
    EXPECT_EQ(code(cell(4, 3)), 0);
    EXPECT_EQ(code(cell(4, 4)), 2);
    // Stops the test on a wrong count, as the next line reads element 0.
    ASSERT_EQ(m_logic->m_specialBombs.size(), 1u);
    const SpecialBomb* bomb = m_logic->m_specialBombs[0].get();
    EXPECT_EQ(bomb->type, BOMB_COLOR);
    EXPECT_EQ(bomb->color, 2);
    EXPECT_EQ(bomb->pos, cell(4, 3));
    EXPECT_FLOAT_EQ(bomb->delay, 0.5f);
}

// The swap table gives 12 with 24 as a cross on the selected cell with both pieces destroyed. It
// shows here as two queued bombs, the column first and then the row, both on (4, 4), although the
// row gem came from (4, 5).
TEST_F(SwapBoardTest, TwoLineGemsFireACrossOnTheSelectedCell) {
    setGems({});
    setGem(cell(4, 4), 12);
    setGem(cell(4, 5), 24);
    m_logic->exChangeGems(cell(4, 4), cell(4, 5));
    EXPECT_EQ(movesLeft(), 19);
    EXPECT_EQ(code(cell(4, 4)), 0);
    EXPECT_EQ(code(cell(4, 5)), 0);
    ASSERT_EQ(m_logic->m_specialBombs.size(), 2u);
    EXPECT_EQ(m_logic->m_specialBombs[0]->type, BOMB_COLUMN);
    EXPECT_EQ(m_logic->m_specialBombs[1]->type, BOMB_ROW);
    for (const auto& bomb : m_logic->m_specialBombs) {
        EXPECT_EQ(bomb->pos, cell(4, 4));
    }
    EXPECT_EQ(m_logic->m_score, 0) << "the swapped pieces themselves score nothing";
}

struct BlockedCase {
    const char* name;
    std::vector<std::string> blocks;
    // The selected cell comes first, then the one it should change places with.
    int a, b;
};

class BlockedSwapTest : public SwapBoardTest, public ::testing::WithParamInterface<BlockedCase> {};

// Differs from an exchange without a line, where the pieces do set off and return. Here the call
// must not start any motion, so the check follows it directly, without settling.
TEST_P(BlockedSwapTest, NothingHappensAtAll) {
    const BlockedCase& c = GetParam();
    setBlocks(c.blocks);
    // Swapping the first two pieces would give 2 1 1 1, a line. In the cases on those two cells,
    // then, it is the block that stops the exchange and not the lack of a line.
    setGems({"1211", "1"});
    setGem(cell(0, 8), 2);
    // Gives the downward case a piece below the rope. Without the rope, that 1 would rise into row
    // 0 and make 1 1 1 1.
    if (board::rowOf(c.b) == 1 || board::rowOf(c.a) == 1) {
        setGem(cell(1, 1), 1);
    }
    const auto before = codes();
    m_logic->exChangeGems(c.a, c.b);
    EXPECT_FALSE(anyMoving());
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(movesLeft(), 20);
}

// The lock is tried from both sides, as the cell left and as the cell entered. The last case uses
// cells 8 and 9, whose indices differ by one though they lie at opposite ends of two rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedSwapTest,
    ::testing::Values(BlockedCase{"AcrossARope", {"|"}, cell(0, 0), cell(0, 1)},
                      BlockedCase{"AcrossARopeBelow", {"._"}, cell(0, 1), cell(1, 1)},
                      BlockedCase{"OutOfALock", {".L"}, cell(0, 1), cell(0, 0)},
                      BlockedCase{"IntoALock", {".L"}, cell(0, 0), cell(0, 1)},
                      BlockedCase{"IntoAStone", {".S"}, cell(0, 0), cell(0, 1)},
                      BlockedCase{"NotNeighbours", {"", ""}, cell(0, 8), cell(1, 0)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SwapBoardTest, PassageFollowsTheRopeOnTheEdgeEntered) {
    // A rope between cells 0 and 1, and one under cell 1.
    setBlocks({"|_"});
    // Each roped pair is asked in both directions because the edge entered changes with the
    // direction: going right enters through the left edge, going left through the right one.
    EXPECT_FALSE(m_logic->canGemMoveToBlock(cell(0, 0), cell(0, 1)));
    EXPECT_FALSE(m_logic->canGemMoveToBlock(cell(0, 1), cell(0, 0)));
    EXPECT_FALSE(m_logic->canGemMoveToBlock(cell(0, 1), cell(1, 1)));
    EXPECT_FALSE(m_logic->canGemMoveToBlock(cell(1, 1), cell(0, 1)));
    // The ways round the ropes stay open, including the one to the right out of cell 1, whose own
    // rope lies along its bottom.
    EXPECT_TRUE(m_logic->canGemMoveToBlock(cell(0, 0), cell(1, 0)));
    EXPECT_TRUE(m_logic->canGemMoveToBlock(cell(1, 0), cell(1, 1)));
    EXPECT_TRUE(m_logic->canGemMoveToBlock(cell(0, 1), cell(0, 2)));
    EXPECT_FALSE(m_logic->canGemMoveToBlock(cell(0, 0), cell(1, 1))) << "diagonal";
}

// The plan stores one flag per pair, on the left or upper cell, while canGemMoveToBlock answers
// for one direction. A flag must therefore equal both directions taken together.
TEST_F(SwapBoardTest, PlannerSeesTheSameSwapsAsThePassageRule) {
    setBlocks({".G.K.#...", "|_.S.L.C.", "..I..|...", "_.O.#..S.", "L|..._..."});
    const PlanBoard board = m_logic->getPlanBoard();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int right = board::neighbour(i, DIR_RIGHT);
        const int down = board::neighbour(i, DIR_DOWN);
        // A negative neighbour means the board ends there. The test on it comes first, so the rule
        // is not asked about a cell that does not exist, and the flag is expected to be false.
        EXPECT_EQ(board.swapRight[i], right >= 0 && m_logic->canGemMoveToBlock(i, right) &&
                                          m_logic->canGemMoveToBlock(right, i))
            << "cell " << i;
        EXPECT_EQ(board.swapDown[i], down >= 0 && m_logic->canGemMoveToBlock(i, down) &&
                                         m_logic->canGemMoveToBlock(down, i))
            << "cell " << i;
        EXPECT_EQ(board.matchable[i], m_base->block(i)->isMatchColor()) << "cell " << i;
        EXPECT_EQ(board.canMoveIn[i], m_base->block(i)->canMoveIn()) << "cell " << i;
    }
}

// -- touches

TEST_F(SwapBoardTest, TouchesWaitForTheHint) {
    // The same touch is tried three times: without a hint, with a hint while paused, and with a
    // hint while playing. Only the last selects the piece.
    setGems({"1211", "3434"});
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    EXPECT_EQ(m_logic->m_selected, -1);
    armHint(cell(1, 1));
    m_logic->m_state = STATE_PAUSED;
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    m_logic->m_state = STATE_PLAYING;
    EXPECT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    EXPECT_EQ(m_logic->m_selected, cell(0, 1));
    EXPECT_FALSE(m_logic->mTouchBegan({-2000, -2000})) << "off the board";
}

TEST_F(SwapBoardTest, SecondTouchSelectsAnotherPieceOrExchangesWithANeighbour) {
    setGems({"1211", "3434"});
    armHint(cell(1, 1));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    // Two cells away: the selection moves.
    EXPECT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 3))));
    EXPECT_EQ(m_logic->m_selected, cell(0, 3));
    // Back to the first piece, then its neighbour: the exchange is made.
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    // A touch that completes an exchange returns false, just like a refused one, so the selection
    // and the move count tell the two apart.
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(0, 0))));
    EXPECT_EQ(m_logic->m_selected, -1);
    EXPECT_EQ(movesLeft(), 19);
    EXPECT_EQ(code(cell(0, 1)), 1);
}

// Tap one piece, then a neighbour on any side: the exchange is made and the move spent.
struct TapPairCase {
    const char* name;
    std::vector<std::string> rows;
    int first;
    int second;
};

class TapPairTest : public SwapBoardTest, public testing::WithParamInterface<TapPairCase> {};

TEST_P(TapPairTest, SecondTapOnANeighbourExchanges) {
    const TapPairCase& pair = GetParam();
    setGems(pair.rows);
    // Read before the taps, since the exchange changes the code in this cell at once.
    const int firstCode = code(pair.first);
    armHint(pair.second);
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(pair.first)));
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(pair.second)));
    EXPECT_EQ(m_logic->m_selected, -1);
    EXPECT_EQ(movesLeft(), 19);
    EXPECT_EQ(code(pair.second), firstCode);
}

// Left and Right make the same swap with the taps in opposite order. In the other two, the 1 from
// row 0 comes down in front of 1 1 and completes row 1.
INSTANTIATE_TEST_SUITE_P(Sides, TapPairTest,
                         testing::Values(TapPairCase{"Left", {"1211"}, cell(0, 1), cell(0, 0)},
                                         TapPairCase{"Right", {"1211"}, cell(0, 0), cell(0, 1)},
                                         TapPairCase{"Above", {"1", "211"}, cell(1, 0), cell(0, 0)},
                                         TapPairCase{
                                             "Below", {"1", "211"}, cell(0, 0), cell(1, 0)}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Cells 8 and 9 are next to each other by index alone. The second touch neither exchanges nor
// selects the new piece; it drops the selection.
TEST_F(SwapBoardTest, LastCellOfARowAndFirstOfTheNextAreNoPair) {
    setGems({"........1", "2"});
    armHint(cell(1, 0));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 8))));
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(1, 0))));
    EXPECT_EQ(m_logic->m_selected, -1);
    EXPECT_FALSE(anyMoving());
    EXPECT_EQ(code(cell(0, 8)), 1);
    EXPECT_EQ(movesLeft(), 20);
}

TEST_F(SwapBoardTest, TouchOnAnEmptyCellDropsTheSelection) {
    setGems({"12"});
    armHint(cell(0, 0));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 0))));
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(5, 5))));
    EXPECT_EQ(m_logic->m_selected, -1);
}

TEST_F(SwapBoardTest, DragOntoANeighbourExchanges) {
    setGems({"1211", "3434"});
    armHint(cell(1, 1));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    m_logic->mTouchMoved(touchPoint(cell(0, 1)) + engine::Vec2(10, 0)); // still on the cell
    EXPECT_EQ(m_logic->m_selected, cell(0, 1));
    // Entering the neighbour's cell makes the exchange during the drag, with no second touch.
    m_logic->mTouchMoved(touchPoint(cell(0, 0)));
    EXPECT_EQ(m_logic->m_selected, -1);
    EXPECT_EQ(movesLeft(), 19);
}

TEST_F(SwapBoardTest, AGuideStepAllowsOnlyItsMove) {
    setGems({"1211", "3434"});
    m_logic->m_guideActive = true;
    m_logic->m_guideCell = cell(0, 1);
    m_logic->m_guideTarget = cell(0, 0);
    // No hint is needed while a step shows, but only the guide's cell can be selected.
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(1, 1))));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(0, 1))));
    // This cell is a neighbour too, but not the guide's target, so the drag is ignored and the
    // selection survives for the right move.
    m_logic->mTouchMoved(touchPoint(cell(1, 1)));
    EXPECT_EQ(m_logic->m_selected, cell(0, 1));
    EXPECT_EQ(movesLeft(), 20);
    m_logic->mTouchMoved(touchPoint(cell(0, 0)));
    EXPECT_FALSE(m_logic->m_guideActive);
    EXPECT_EQ(movesLeft(), 19);
}

TEST_F(SwapBoardTest, WaitingToolTakesTheTouch) {
    setGems({"12"});
    armHint(cell(0, 0));
    // Everything else a selection needs is in place, so the refusal comes from the waiting tool.
    m_logic->m_selectedTool = 2;
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(0, 0))));
    EXPECT_EQ(m_logic->m_selected, -1);
}

} // namespace
