/*
 * Tests matching on a live board: a piece is flagged as landed, updateMatchColor runs, and the
 * cells, score, combo and queued bombs are compared with what the shape should give. The boards
 * are drawn as rows of text, with special pieces set by code afterwards. A code is the type times
 * ten plus the colour, so 22 is a row gem of colour 2. Most cases compare the whole board, which
 * also catches pieces that should have stayed.
 */
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

class MatchBoardTest : public BoardFixture {
protected:
    // The override hides the fixture's own set-up, so that is called by hand before the board is
    // started.
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }

    // Lands the piece on `cell` and runs the landing check.
    void land(int at) {
        // updateMatchColor looks at flagged pieces, so without the flag a finished line would go
        // unnoticed.
        m_base->gem(at)->m_needCheck = true;
        m_logic->updateMatchColor();
    }

    // Every non-empty piece, by cell.
    std::map<int, int> pieces() const {
        std::map<int, int> found;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (code(i) != 0) {
                found[i] = code(i);
            }
        }
        return found;
    }
};

struct LandingCase {
    const char* name;
    std::vector<std::string> gems;
    std::vector<std::string> blocks;
    int landed;
    // Cells missing from this map must be empty, because the test compares it with the whole
    // board.
    std::map<int, int> after; // every piece left on the board
};

class LandingTest : public MatchBoardTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, DestroysTheLinesAndLeavesTheShapesGem) {
    const LandingCase& c = GetParam();
    setBlocks(c.blocks);
    setGems(c.gems);
    land(c.landed);
    EXPECT_EQ(pieces(), c.after);
}

// A straight run leaves its gem on the landed cell: 3333 landed at column 3 leaves 13 there. A
// bent shape leaves it on the crossing wherever the landing was, so the L landed at its top leaves
// 35 at (2, 0).
INSTANTIATE_TEST_SUITE_P(
    Shapes, LandingTest,
    ::testing::Values(
        LandingCase{"Three", {"111", "2"}, {}, cell(0, 1), {{cell(1, 0), 2}}},
        LandingCase{
            "FourStackedLowestLanded", {"2", "2", "2", "2"}, {}, cell(3, 0), {{cell(3, 0), 22}}},
        LandingCase{"FourSideBySide", {"3333"}, {}, cell(0, 3), {{cell(0, 3), 13}}},
        LandingCase{"Five", {"44444"}, {}, cell(0, 2), {{cell(0, 2), 47}}},
        LandingCase{"FiveStacked", {"4", "4", "4", "4", "4"}, {}, cell(4, 0), {{cell(4, 0), 47}}},
        LandingCase{"LOnItsCorner", {"5..", "5..", "555"}, {}, cell(0, 0), {{cell(2, 0), 35}}},
        LandingCase{"T", {"666", ".6.", ".6."}, {}, cell(2, 1), {{cell(0, 1), 36}}},
        LandingCase{"TwoCrossings",
                    {"1...1", "1...1", "11111"},
                    {},
                    cell(2, 2),
                    {{cell(2, 0), 31}, {cell(2, 4), 31}}},
        // The lock takes the hit instead of its piece: the piece stays, so no area gem.
        LandingCase{"LockedCorner",
                    {"5..", "5..", "555"},
                    {"...", "...", "L.."},
                    cell(0, 0),
                    {{cell(2, 0), 5}}},
        // A locked piece still lines up with the others; only its lock breaks.
        LandingCase{"LockedPieceInALine", {"222"}, {".L."}, cell(0, 0), {{cell(0, 1), 2}}},
        LandingCase{
            "NoLine",
            {"1121", "2"},
            {},
            cell(0, 3),
            {{cell(0, 0), 1}, {cell(0, 1), 1}, {cell(0, 2), 2}, {cell(0, 3), 1}, {cell(1, 0), 2}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The colour decides, not the type: a line gem lines up with plain gems and goes off.
TEST_F(MatchBoardTest, LineGemInALineGoesOffWithTheOthers) {
    setGems({"1.1"});
    // Set by code because the row text above leaves a gap there; 21 ends in 1 and so completes the
    // line of colour 1.
    setGem(cell(0, 1), 21); // a row gem of colour 1
    land(cell(0, 0));
    EXPECT_TRUE(pieces().empty());
    // The row gem's cell is already empty, but its blast is still an entry in the queue at this
    // point.
    ASSERT_EQ(m_logic->m_specialBombs.size(), 1u);
    EXPECT_EQ(m_logic->m_specialBombs[0]->type, BOMB_ROW);
    EXPECT_EQ(m_logic->m_specialBombs[0]->pos, cell(0, 1));
}

TEST_F(MatchBoardTest, MovingNeighbourDoesNotMatch) {
    setGems({"111"});
    // All three colours agree, so the moving flag is the only thing that can stop this match.
    m_base->gem(cell(0, 2))->m_moving = true;
    land(cell(0, 0));
    EXPECT_EQ(pieces().size(), 3u);
    EXPECT_EQ(m_logic->m_combo, 0);
}

TEST_F(MatchBoardTest, AMatchCountsItsComboAndScore) {
    setGems({"111", "...", "222"});
    land(cell(0, 0));
    EXPECT_EQ(m_logic->m_combo, 1);
    EXPECT_EQ(m_logic->m_score, 30);
    // The second match of the move pays the combo bonus of 30.
    land(cell(2, 2));
    EXPECT_EQ(m_logic->m_combo, 2);
    EXPECT_EQ(m_logic->m_score, 30 + 30 + 30);
}

TEST_F(MatchBoardTest, HintModeOnlyMarksThePieces) {
    setGems({"5..", "5..", "555"});
    setGem(cell(5, 5), 91); // a chameleon
    // The second argument asks for a hint: the line is found and reported, but nothing is
    // destroyed, scored or recoloured.
    EXPECT_TRUE(m_logic->matchColors(cell(0, 0), true));
    // Five pieces of the L and the chameleon.
    EXPECT_EQ(pieces().size(), 6u);
    EXPECT_EQ(code(cell(5, 5)), 91);
    EXPECT_EQ(m_logic->m_combo, 0);
    EXPECT_EQ(m_logic->m_score, 0);
    EXPECT_TRUE(m_logic->hasHelpAnim());
    m_logic->clearAllHelpAnim();
    EXPECT_FALSE(m_logic->hasHelpAnim());
}

TEST_F(MatchBoardTest, ChameleonsChangeAfterTheFirstMatchOfAMoveOnly) {
    setGems({"111", "...", "222"});
    setGem(cell(6, 6), 93);
    land(cell(0, 0));
    const int afterFirst = code(cell(6, 6));
    // 93 splits into type 9 and colour 3; the type must survive and the colour must be a new one.
    EXPECT_EQ(afterFirst / 10, GEM_CHAMELEON);
    EXPECT_NE(afterFirst % 10, 3);
    land(cell(2, 0));
    EXPECT_EQ(code(cell(6, 6)), afterFirst);
}

TEST_F(MatchBoardTest, LandingBouncesUnlessToldNot) {
    // No two neighbours share a colour, so a running action can only come from the landing and not
    // from a match.
    setGems({"1.2", "3.4"});
    GemObject* bouncing = m_base->gem(cell(0, 0));
    GemObject* quiet = m_base->gem(cell(1, 2));
    bouncing->m_needCheck = true;
    quiet->m_needCheck = true;
    quiet->m_noBounce = true;
    m_logic->updateMatchColor();
    EXPECT_FALSE(bouncing->m_needCheck);
    // The flag is spent by one landing; the next one bounces again unless it is set anew.
    EXPECT_FALSE(quiet->m_noBounce);
    EXPECT_GT(bouncing->getSprite()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(quiet->getSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(MatchBoardTest, SlidingTopHoldsEveryLandingCheckBack) {
    setGems({"111"});
    // A virus top moves to a neighbour; while its sprites slide nothing is checked.
    m_base->block(cell(5, 5))->newTop(TOP_VIRUS, 1);
    m_base->block(cell(5, 5))->moveTopToBlockObject(m_base->block(cell(5, 6)));
    ASSERT_TRUE(m_base->block(cell(5, 6))->isTopMoving());
    land(cell(0, 0));
    EXPECT_EQ(pieces().size(), 3u);
    // The check is put off, not dropped: the flag stays set for a later pass.
    EXPECT_TRUE(m_base->gem(cell(0, 0))->m_needCheck);
}

TEST_F(MatchBoardTest, EmptyNeighbourInRandomOrder) {
    setGems({".1.", "111", ".1."});
    // With all four sides filled there is no cell to return, hence -1; after one is emptied it is
    // the only possible answer, whatever the order.
    EXPECT_EQ(m_logic->getEmptyPosRound(cell(1, 1)), -1);
    setGem(cell(0, 1), 0);
    EXPECT_EQ(m_logic->getEmptyPosRound(cell(1, 1)), cell(0, 1));
    // Every order of the four neighbours comes up.
    std::map<std::array<int, 4>, int> orders;
    // Four neighbours have 24 orders. With equal chances each comes up about 25 times in 600
    // draws, so one missing by bad luck is very unlikely.
    for (int k = 0; k < 600; ++k) {
        ++orders[m_logic->getSidesPosS(cell(4, 4))];
    }
    EXPECT_EQ(orders.size(), 24u);
    // Cell 0 has nothing above or to its left. Those two entries are -1 at shuffled places, so
    // they are counted and not looked up by index.
    const auto corner = m_logic->getSidesPosS(0);
    EXPECT_EQ(std::count(corner.begin(), corner.end(), -1), 2);
}

} // namespace
