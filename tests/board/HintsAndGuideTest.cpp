// The hint that gates input on a resting board, and the tutorial guide's steps: shown once per
// player, restricting the move, closed by a tool press, skipped for good.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

using rules_test::cell;

namespace {

// Level 4 has two steps: move the piece on (2, 4) down, then a tip without a move.
constexpr int kGuideLevel = 4;

class HintsAndGuideTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
        // The first step's move, (2, 4) down, lines up column 4's 6s on rows 3 to 5.
        setGems({"121212121", "343434343", "121262121", "343434343", "121262121", "343464343",
                 "121212121", "345634563", "121156565", "343465656"});
        // Saved data outlives a test: start as a player who has seen no step.
        for (int step = 0; step < 2; ++step) {
            DataManager::getInstance()->setIfHelpShowed(step, false, kGuideLevel);
        }
    }
    void playLevel(int level) { DataManager::getInstance()->stageRecord().stage = level; }
    bool shown(int step) const {
        return DataManager::getInstance()->getIfHelpShowed(step, kGuideLevel);
    }
};

TEST_F(HintsAndGuideTest, TouchesWaitWhileTheBoardSettlesAndReturnWithTheNextHint) {
    frame();
    ASSERT_TRUE(m_logic->hasHelpAnim());
    m_logic->exChangeGems(cell(8, 0), cell(8, 1));
    EXPECT_FALSE(m_logic->hasHelpAnim()) << "the move stops the hint";
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(9, 0))));
    settle();
    for (int k = 0; k < 3 && !m_logic->hasHelpAnim(); ++k) {
        frame();
    }
    EXPECT_TRUE(m_logic->hasHelpAnim());
    EXPECT_TRUE(m_logic->mTouchBegan(touchPoint(cell(9, 0))));
}

TEST_F(HintsAndGuideTest, StepSeenInAnEarlierPlayIsPassedOver) {
    DataManager::getInstance()->setIfHelpShowed(0, true, kGuideLevel);
    playLevel(kGuideLevel);
    frame();
    frame();
    EXPECT_TRUE(m_logic->m_guideActive);
    EXPECT_EQ(m_logic->m_guideIndex, 1);
    EXPECT_EQ(m_logic->m_guideCell, 0);
    EXPECT_EQ(m_logic->m_guideTarget, 0) << "the second step asks for no move";
    EXPECT_TRUE(shown(1));
}

// The pieces that fell in before a step may leave its move without a line; the player is
// not asked for a move the board would refuse, and meets the step in a later play.
TEST_F(HintsAndGuideTest, StepWhoseMoveMakesNoLineIsPassedOverUnseen) {
    setGem(cell(5, 4), 1);
    playLevel(kGuideLevel);
    frame();
    frame();
    EXPECT_TRUE(m_logic->m_guideActive);
    EXPECT_EQ(m_logic->m_guideIndex, 1) << "the tip without a move shows";
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
}

TEST_F(HintsAndGuideTest, StepAllowsOnlyItsOwnMove) {
    playLevel(kGuideLevel);
    frame();
    ASSERT_TRUE(m_logic->m_guideActive);
    ASSERT_EQ(m_logic->m_guideCell, cell(2, 4));
    ASSERT_EQ(m_logic->m_guideTarget, cell(3, 4));
    EXPECT_TRUE(shown(0));
    setGem(cell(2, 4), 1);
    setGem(cell(2, 5), 2);
    setGem(cell(3, 4), 3);
    // No hint is needed while the step shows, but only its piece can be taken.
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(2, 5))));
    ASSERT_TRUE(m_logic->mTouchBegan(touchPoint(cell(2, 4))));
    m_logic->mTouchMoved(touchPoint(cell(2, 5)));
    EXPECT_EQ(m_logic->m_selected, cell(2, 4)) << "dragging to the right does nothing";
    EXPECT_TRUE(m_logic->m_guideActive);
    m_logic->mTouchMoved(touchPoint(cell(3, 4)));
    EXPECT_FALSE(m_logic->m_guideActive);
    EXPECT_FALSE(m_logic->getUI()->isGuideShown());
    EXPECT_EQ(m_logic->m_selected, -1);
}

TEST_F(HintsAndGuideTest, ToolPressClosesTheStep) {
    playLevel(kGuideLevel);
    frame();
    ASSERT_TRUE(m_logic->m_guideActive);
    m_logic->OnControllerButtonClicked(1);
    EXPECT_FALSE(m_logic->m_guideActive);
    EXPECT_EQ(m_base->m_loseLeft[LOSE_STEP], 25) << "the press is taken while the step shows";
}

TEST_F(HintsAndGuideTest, SkipMarksEveryStepOfTheLevelShown) {
    playLevel(kGuideLevel);
    frame();
    ASSERT_TRUE(m_logic->m_guideActive);
    m_logic->skipGuide();
    EXPECT_FALSE(m_logic->m_guideActive);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1));
    for (int k = 0; k < 10; ++k) {
        frame();
    }
    EXPECT_FALSE(m_logic->m_guideActive) << "no further step appears";
}

} // namespace
