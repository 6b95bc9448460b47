// Tools in play: what a press spends and does, the two tools that wait for a cell, cancel, and
// the events that count a use.

#include "Classes/NativeBridge/TQAnalytics.h"
#include "engine/scene/ClippingNode.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <map>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

// Starts a board with pieces in the last three rows, one hold of each tool used, and a record of
// the analytics events sent.
class ToolsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The sink goes in before the level starts, so m_events may also hold events that have
        // nothing to do with tools; toolEvents() filters them out.
        TQAnalytics::getInstance()->setEventSink(
            [this](const TQAnalyticsEvent& event) { m_events.push_back(event); });
        startOpenBoard();
        // No row or column has three equal pieces together, so the board is at rest until a tool
        // acts. The lock covers the last piece of row 7, a 3.
        setGems({"", "", "", "", "", "", "", "345634563", "121156565", "343465656"});
        setBlocks({"", "", "", "", "", "", "", "........L"});
        armHint();
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture while the analytics object is shared, so it
        // must be taken out before the fixture is destroyed.
        TQAnalytics::getInstance()->setEventSink({});
        BoardFixture::TearDown();
    }

    // A tool press is ignored unless a piece runs the hint, so set-up ends with this.
    void armHint() { m_base->gem(cell(9, 0))->showHelpAnim(); }
    int held(int tool) const { return DataManager::getInstance()->getToolHoldCount(tool); }
    // Reads the stored count rather than the live one. The default of -1 keeps a missing key apart
    // from a saved zero.
    int saved(int tool) const {
        const std::string key = "tool_hold_" + std::to_string(tool);
        return DataManager::getInstance()->getIntegerForKeyWithDefault(key.c_str(), -1, false);
    }
    std::vector<TQAnalyticsEvent> toolEvents() const {
        std::vector<TQAnalyticsEvent> uses;
        for (const TQAnalyticsEvent& event : m_events) {
            if (event.name == "GemToolUse") {
                uses.push_back(event);
            }
        }
        return uses;
    }
    // Counts events, not presses: one use sends two events, so a single hit gives 2.
    int toolUses() const { return static_cast<int>(toolEvents().size()); }
    void touch(int at) { m_logic->mTouchBegan(touchPoint(at)); }

    std::vector<TQAnalyticsEvent> m_events;
};

// -- tools that act at once

struct InstantCase {
    const char* name;
    int tool;
    // A limit of 0 stands for the kind of limit the level does not have. The amount left starts
    // equal to the limit.
    float timeLimit;
    float moveLimit;
    float timeAfter;
    float movesAfter;
    float multiplierAfter;
    bool shuffles;
};

class InstantToolTest : public ToolsTest, public testing::WithParamInterface<InstantCase> {};

TEST_P(InstantToolTest, SpendsOneAndActs) {
    const InstantCase& tool = GetParam();
    // The braces fill time first and moves second, so they depend on the order of LOSE_TIME and
    // LOSE_STEP.
    m_base->m_loseLimit = {tool.timeLimit, tool.moveLimit};
    m_base->m_loseLeft = {tool.timeLimit, tool.moveLimit};
    m_logic->OnControllerButtonClicked(tool.tool);
    EXPECT_EQ(held(tool.tool), 0);
    EXPECT_EQ(m_base->m_loseLeft[LOSE_TIME], tool.timeAfter);
    EXPECT_EQ(m_base->m_loseLeft[LOSE_STEP], tool.movesAfter);
    EXPECT_FLOAT_EQ(m_logic->m_scoreMultiplier, tool.multiplierAfter);
    // A shuffle is recognised by the delayed clears it queues, without waiting for them to run.
    EXPECT_EQ(!m_logic->m_delayGemClears.empty(), tool.shuffles);
    EXPECT_EQ(m_logic->m_selectedTool, -1);
    const std::vector<TQAnalyticsEvent> uses = toolEvents();
    ASSERT_EQ(uses.size(), 2u);
    // One use is reported twice with the same tool id, once under the level's own key and once
    // under a key common to the levels.
    EXPECT_EQ(uses[0].params, (std::map<std::string, std::string>{
                                  {"Level_0", "ToolId_" + std::to_string(tool.tool)}}));
    EXPECT_EQ(uses[1].params, (std::map<std::string, std::string>{
                                  {"Levels", "ToolId_" + std::to_string(tool.tool)}}));
}

// The time tool turns 60 into 80 and the moves tool 20 into 25. In a level without that limit the
// 0 stays 0, yet the tool is still spent.
INSTANTIATE_TEST_SUITE_P(
    Tools, InstantToolTest,
    testing::Values(InstantCase{"TimeInATimedLevel", 0, 60, 0, 80, 0, 1.0f, false},
                    InstantCase{"TimeInAMoveLevelIsSpentForNothing", 0, 0, 20, 0, 20, 1.0f, false},
                    InstantCase{"Moves", 1, 0, 20, 0, 25, 1.0f, false},
                    InstantCase{"MovesInATimedLevelIsSpentForNothing", 1, 60, 0, 60, 0, 1.0f,
                                false},
                    InstantCase{"Shuffle", 3, 0, 20, 0, 20, 1.0f, true},
                    InstantCase{"Score", 5, 0, 20, 0, 20, 1.05f, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ToolsTest, ScoreToolShowsItsTip) {
    m_logic->OnControllerButtonClicked(5);
    EXPECT_TRUE(logContains("[GameUI] open tip 2"));
}

TEST_F(ToolsTest, PressWhileTheBoardSettlesSpendsNothing) {
    // Without a hint the board counts as not ready, so the press must leave both the stock and the
    // moves alone.
    m_logic->clearAllHelpAnim();
    m_logic->OnControllerButtonClicked(1);
    EXPECT_EQ(held(1), 1);
    EXPECT_EQ(m_base->m_loseLeft[LOSE_STEP], 20);
}

TEST_F(ToolsTest, NoneHeldOpensThePurchaseWindow) {
    // Takes away the single tool held, so the press finds a count of 0.
    DataManager::getInstance()->getToolInfo(1)->addHoldCount(-1);
    m_logic->OnControllerButtonClicked(1);
    EXPECT_TRUE(logContains("[GameUI] open tool purchase"));
    EXPECT_EQ(m_base->m_loseLeft[LOSE_STEP], 20);
    EXPECT_EQ(toolUses(), 0);
}

// -- tools that wait for a cell

TEST_F(ToolsTest, CancelledHammerIsGivenBack) {
    m_logic->OnControllerButtonClicked(2);
    EXPECT_EQ(m_logic->m_selectedTool, 2);
    EXPECT_TRUE(m_logic->getUI()->isToolMaskShown());
    // The hammer is paid for at the press, in the live count and the saved one alike, before a
    // cell is chosen. Cancelling therefore has to restore both.
    EXPECT_EQ(held(2), 0);
    EXPECT_EQ(saved(2), 0);
    EXPECT_EQ(toolUses(), 0) << "a waiting tool counts when it hits";
    m_logic->toolCancelClick();
    EXPECT_EQ(held(2), 1);
    EXPECT_EQ(saved(2), 1);
    EXPECT_EQ(m_logic->m_selectedTool, -1);
    EXPECT_FALSE(m_logic->getUI()->isToolMaskShown());
}

TEST_F(ToolsTest, HammerOnAnEmptyCellKeepsWaitingAndOnAPieceGoesOffAfterAFifthOfASecond) {
    m_logic->OnControllerButtonClicked(2);
    armHint();
    touch(cell(3, 3));
    EXPECT_EQ(m_logic->m_selectedTool, 2) << "nothing to hit";
    touch(cell(9, 4));
    EXPECT_EQ(m_logic->m_selectedTool, -1);
    EXPECT_EQ(toolUses(), 2);
    EXPECT_EQ(code(cell(9, 4)), 6);
    // Eleven frames come to about 0.18 s and thirteen to about 0.22 s, so the checks fall on
    // either side of the 0.2 s delay.
    for (int k = 0; k < 11; ++k) {
        frame();
    }
    EXPECT_EQ(code(cell(9, 4)), 6) << "still there at 0.18 s";
    frame();
    frame();
    // Compared with the old code rather than with 0, because the 5 above may already have dropped
    // into the cell.
    EXPECT_NE(code(cell(9, 4)), 6);
}

TEST_F(ToolsTest, HammerOnALockBreaksTheLockAndSparesThePiece) {
    m_logic->OnControllerButtonClicked(2);
    touch(cell(7, 8));
    EXPECT_EQ(m_logic->m_selectedTool, -1);
    // The lock is spent at once; its top goes with the spent-tops step.
    const BlockObject* lock = m_base->block(cell(7, 8));
    EXPECT_TRUE(lock->getTopType() == TOP_NONE || lock->getTopNum() == 0);
    // Thirty frames run well past the hammer's delay, so a hit on the piece itself would have
    // shown by now.
    for (int k = 0; k < 30; ++k) {
        frame();
    }
    EXPECT_EQ(code(cell(7, 8)), 3);
}

TEST_F(ToolsTest, WandTurnsAPlainGemIntoALineGemOfItsColour) {
    m_logic->OnControllerButtonClicked(4);
    touch(cell(9, 0));
    EXPECT_EQ(m_logic->m_selectedTool, -1);
    for (int k = 0; k < 30; ++k) {
        frame();
    }
    // The plain 3 keeps its colour as the last digit. Both directions are accepted: 13 is the
    // column gem and 23 the row gem.
    const int made = code(cell(9, 0));
    EXPECT_TRUE(made == 13 || made == 23) << made;
}

TEST_F(ToolsTest, WandOnASpecialGemKeepsWaiting) {
    setGem(cell(9, 0), 33);
    // The hint ran on the piece in this very cell, so it is armed again once that piece has been
    // replaced.
    armHint();
    m_logic->OnControllerButtonClicked(4);
    touch(cell(9, 0));
    EXPECT_EQ(m_logic->m_selectedTool, 4);
    // The press has already taken the wand from the stock, but no use is reported while it waits.
    EXPECT_EQ(held(4), 0);
    EXPECT_EQ(toolUses(), 0);
}

} // namespace

namespace {

TEST_F(ToolsTest, MaskIsOnlyForToolsWithAButtonAndOnlyOnce) {
    GameUI* ui = m_logic->getUI();
    for (int tool : {0, 1, 5}) {
        ui->showToolMask(tool);
        EXPECT_FALSE(ui->isToolMaskShown()) << tool;
    }
    ui->showToolMask(2);
    ASSERT_TRUE(ui->isToolMaskShown());
    // The child count is taken with the mask up, so a second showToolMask() that stacked another
    // layer would show as a larger number.
    const std::size_t layers = ui->getToolMaskClip()->getChildren().size();
    ui->showToolMask(4);
    EXPECT_EQ(ui->getToolMaskClip()->getChildren().size(), layers);
    ui->clearToolMask();
    EXPECT_FALSE(ui->isToolMaskShown());
}

} // namespace
