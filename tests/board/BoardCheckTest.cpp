// The board check finds each rule a board must keep after every frame, on a dealt board that
// is sound until a case breaks one thing.

#include "game/board/BoardCheck.h"

#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct BreakCase {
    const char* name;
    // The cases are built before any board exists, so each change is stored as a function and
    // applied to the live board once it is dealt.
    std::function<void(GameBase&)> breakIt;
    const char* expected; // part of the one problem reported
};

class BoardCheckTest : public BoardFixture, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BoardCheckTest, NamesTheOneBrokenRule) {
    startOpenBoard();
    GameBase& base = *GameBase::getInstance();
    // The dealt board must start clean, otherwise a later problem couldn't be put down to the
    // case. The streamed message is evaluated only on failure, so front() is never called on an
    // empty list.
    ASSERT_TRUE(BoardCheck::problems(base).empty()) << BoardCheck::problems(base).front();
    GetParam().breakIt(base);
    const std::vector<std::string> found = BoardCheck::problems(base);
    // A break must trip one rule and no second one. This assertion also guards the front() calls
    // below.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found.front().find(GetParam().expected), std::string::npos) << found.front();
}

// Piece codes are ten times the type plus the colour: makeGem(21, 1) gives 211 and makeGem(0, 8)
// gives 8, the numbers quoted in the messages.
INSTANTIATE_TEST_SUITE_P(
    Rules, BoardCheckTest,
    ::testing::Values(
        BreakCase{"UnknownPieceType",
                  [](GameBase& b) { b.gem(12)->setCode(board::makeGem(21, 1)); },
                  "cell 12: piece code 211 does not decode"},
        BreakCase{"UnknownColour", [](GameBase& b) { b.gem(12)->setCode(board::makeGem(0, 8)); },
                  "cell 12: piece code 8 does not decode"},
        BreakCase{"UnknownCellKind",
                  [](GameBase& b) { b.block(30)->setCode(board::makeBlock(BOTTOM_DECOR + 1)); },
                  "cell 30: cell code"},
        BreakCase{"PieceOnAHole",
                  [](GameBase& b) { b.block(44)->setCode(board::makeBlock(BOTTOM_NONE)); },
                  "cell 44: piece"},
        BreakCase{"MovingAndAtRest",
                  [](GameBase& b) {
                      // Either flag may be set by itself; it is the pair on one piece that breaks
                      // the rule.
                      b.gem(5)->m_moving = true;
                      b.gem(5)->m_needCheck = true;
                  },
                  "cell 5: piece"},
        BreakCase{"BusyWithoutTime",
                  [](GameBase& b) {
                      b.gem(7)->m_busy = true;
                      b.gem(7)->m_busyTime = 0;
                  },
                  "cell 7: piece"},
        BreakCase{"GoalBeyondItsTarget",
                  [](GameBase& b) {
                      // The target is set too, so that 101 is exactly one over the limit whatever
                      // goals the dealt board had.
                      b.m_winTarget[WIN_SCORE] = 100;
                      b.m_winCurrent[WIN_SCORE] = 101;
                  },
                  "counter 101 is outside"},
        BreakCase{"NegativeGoal", [](GameBase& b) { b.m_winCurrent[WIN_SCORE] = -1; },
                  "counter -1 is outside"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
