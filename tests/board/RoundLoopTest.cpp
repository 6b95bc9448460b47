// The round loop as a player meets it: the opening of a level, the hint that gates input, the
// clock, the end of a level won or lost, the continue offer and the pause request.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

// The open fixture level (ordinary cells, six colours) with other goals and limits.
std::string openLevelWith(const std::string& winConditions, const std::string& loseConditions) {
    std::ifstream file(std::string(kLevelDir) + "rules_open.json");
    std::stringstream in;
    in << file.rdbuf();
    std::string text = in.str();
    // Works on the text, not on parsed JSON: the stretch from the key's opening quote to the end
    // of its line is replaced and a comma put back. So each key needs its whole value on one line
    // and must not be the last of its object, where the comma would be wrong. A key that is not
    // found makes replace throw std::out_of_range instead of passing unnoticed.
    auto replaceLine = [&text](const std::string& key, const std::string& value) {
        const std::size_t at = text.find("\"" + key + "\"");
        const std::size_t end = text.find('\n', at);
        text.replace(at, end - at, "\"" + key + "\": " + value + ",");
    };
    replaceLine("WinConditions", winConditions);
    replaceLine("LoseConditions", loseConditions);
    return text;
}

// Three full rows at the bottom with no line: nothing falls, and swapping cells (8, 0) and
// (8, 1) makes a line of three colour-1 gems in row 8.
const std::vector<std::string> kBottomRows{"", "", "",          "",          "",
                                           "", "", "345634563", "121156565", "343465656"};

// Shared steps for the round tests. Windows are judged by the lines GameUI logs when it opens
// them, so a test can ask whether, and with countLog how often, a window was opened.
class RoundLoopTest : public BoardFixture {
protected:
    float movesLeft() const { return m_base->m_loseLeft[LOSE_STEP]; }
    float timeLeft() const { return m_base->m_loseLeft[LOSE_TIME]; }
    int countLog(const std::string& text) const {
        return static_cast<int>(
            std::count_if(logLines().begin(), logLines().end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            }));
    }
    // Frames until `done` holds (at most `limit`); the frames stepped.
    template <class Done> int frameUntil(Done done, int limit = 1200) {
        // The condition is tested before the first frame, so one that already holds costs no frame
        // and returns 0. Reaching the limit is not reported as a failure: the caller must check
        // the outcome itself. The default of 1200 frames is 20 seconds at 60 frames a second.
        int frames = 0;
        while (!done() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    // Plays the swap of (8, 0) and (8, 1) on the bottom rows with `moves` moves left.
    void lastMoves(float moves) {
        // The moves are set before the swap because the swap itself spends one: with 1 left it
        // reaches 0 inside exChangeGems, before a single frame has run. Row 8 turns from 1 2 1 1
        // into 2 1 1 1, a line in columns 1 to 3.
        startOpenBoard();
        setGems(kBottomRows);
        m_base->m_loseLeft[LOSE_STEP] = moves;
        m_logic->exChangeGems(cell(8, 0), cell(8, 1));
    }
};

// -- opening

struct OpeningCase {
    const char* name;
    int level;
    bool countDown;
};

class OpeningTest : public RoundLoopTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, DealAndSlideComeFirstThenTheGoalReminderAndForATimedLevelTheCountDown) {
    startPlay(GetParam().level);
    // While the board is dealt nothing is accepted and no window opens.
    for (int k = 0; k < 30; ++k) {
        frame();
    }
    EXPECT_FALSE(m_logic->m_delayGemCreates.empty());
    EXPECT_FALSE(m_logic->mTouchBegan(touchPoint(cell(5, 4))));
    EXPECT_FALSE(logContains("[GameUI] open goal reminder"));
    // Taken half a second into the deal, so the comparison below covers the rest of the deal and
    // the slide.
    const float timeAtStart = timeLeft();

    frameUntil([&] { return logContains("[GameUI] open goal reminder"); });
    EXPECT_TRUE(m_logic->m_delayGemCreates.empty());
    EXPECT_FALSE(m_logic->getUI()->isBeginOrEndAction());
    // The clock starts with the reminder (whose window would hold it until it closes).
    EXPECT_NEAR(timeLeft(), timeAtStart, 1.5f / 60) << "the clock waits for the deal";
    // Another second, long enough for a repeated reminder to show in the count and for the timed
    // level's count-down to open.
    for (int k = 0; k < 60; ++k) {
        frame();
    }
    EXPECT_EQ(countLog("[GameUI] open goal reminder"), 1);
    EXPECT_EQ(countLog("[GameUI] open count-down"), GetParam().countDown ? 1 : 0);
    EXPECT_TRUE(m_logic->hasHelpAnim()) << "the resting board offers its hint";
}

INSTANTIATE_TEST_SUITE_P(Levels, OpeningTest,
                         testing::Values(OpeningCase{"MoveLimited", 901, false},
                                         OpeningCase{"Timed", 904, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RoundLoopTest, RestingBoardWithoutAPlainMoveIsShuffledAtOnce) {
    startOpenBoard();
    // Diagonal stripes of the six colours: no swap makes a line, though a colour bomb could
    // still be swapped.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // Neighbours to the right and below always differ by one step of the six colours. At (9,
        // 8) the formula gives 17 % 6 + 1 = 6, and the special set there next, 46, has the same
        // last digit, so the stripes stay unbroken.
        setGem(i, (board::rowOf(i) + board::colOf(i)) % 6 + 1);
    }
    setGem(cell(9, 8), 46); // the colour of the stripe it stands in
    // A single frame has to be enough: the queued clears are the sign that the shuffle began,
    // while the level goes on.
    frame();
    EXPECT_FALSE(m_logic->m_delayGemClears.empty());
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
}

// -- the clock

struct ClockCase {
    const char* name;
    GAME_STATE state;
    bool toolWaits;
    bool runs;
};

class ClockTest : public RoundLoopTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, RunsOnlyWhilePlayingWithNoToolWaiting) {
    // The first lose condition is the time in seconds. The goals are all zero, so the clock is the
    // only limit under test.
    startLevelText(openLevelWith("[0,0,0,0,0,0,0,0,0,0,0,0]", "[60, 0]"), "timed");
    dealAll();
    m_logic->m_state = GetParam().state;
    // -1 means that no tool is waiting.
    m_logic->m_selectedTool = GetParam().toolWaits ? 2 : -1;
    for (int k = 0; k < 60; ++k) {
        frame();
    }
    // Sixty frames of 1/60 second take one second off, 60 to 59. The small tolerance covers the
    // rounding of sixty float steps.
    EXPECT_NEAR(timeLeft(), GetParam().runs ? 59.0f : 60.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(States, ClockTest,
                         testing::Values(ClockCase{"Playing", STATE_PLAYING, false, true},
                                         ClockCase{"Paused", STATE_PAUSED, false, false},
                                         ClockCase{"ToolWaiting", STATE_PLAYING, true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A timed level is decided by its score when the clock runs out, never by its goals before.
struct TimedEndCase {
    const char* name;
    int score;
    GAME_STATE end;
};

class TimedEndTest : public RoundLoopTest, public testing::WithParamInterface<TimedEndCase> {};

TEST_P(TimedEndTest, GoalsMetEarlyDoNotWinAndTheScoreDecidesAtZero) {
    // The first goal is three pieces of colour 1, the seventh a score of 100; the clock holds one
    // second.
    startLevelText(openLevelWith("[3,0,0,0,0,0,100,0,0,0,0,0]", "[1, 0]"), "timed");
    dealAll();
    m_logic->Win_Condition_Add(WIN_COLOR_1, 3);
    m_logic->Score_Add(GetParam().score);
    // Both goals are met here in the case that scores 100, and still the level must go on until
    // the clock runs out.
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
    frameUntil([&] { return timeLeft() <= 0; }, 120);
    // No frame runs between the clock reaching zero and this check, so the verdict has to fall in
    // that same frame.
    EXPECT_EQ(m_logic->m_state, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Scores, TimedEndTest,
                         testing::Values(TimedEndCase{"OneShortLoses", 99, STATE_LOST},
                                         TimedEndCase{"ExactlyTheTargetWins", 100, STATE_WON}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- losing and the continue offer

TEST_F(RoundLoopTest, LastMoveOpensTheContinueOfferOnceAndContinuingAddsFiveMoves) {
    lastMoves(1);
    // The loss is set by the swap itself; the offer follows only some frames later.
    EXPECT_EQ(m_logic->m_state, STATE_LOST);
    frameUntil([&] { return logContains("[GameUI] open continue offer"); });
    // Half a second more, in which an offer opened again on each frame would raise the count.
    for (int k = 0; k < 30; ++k) {
        frame();
    }
    EXPECT_EQ(countLog("[GameUI] open continue offer"), 1);
    m_logic->onGameEndContiue();
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
    EXPECT_EQ(movesLeft(), 5);
    // A second answer to the same offer changes nothing.
    m_logic->onGameEndContiue();
    EXPECT_EQ(movesLeft(), 5);
}

TEST_F(RoundLoopTest, GivingUpEndsTheLevelWithTheLoseWindow) {
    lastMoves(1);
    frameUntil([&] { return logContains("[GameUI] open continue offer"); });
    m_logic->onGameEndLose();
    EXPECT_EQ(m_logic->m_state, STATE_ENDED);
    EXPECT_TRUE(m_logic->getUI()->isLevelOver());
    EXPECT_TRUE(logContains("[GameUI] open lose"));
}

TEST_F(RoundLoopTest, TimedLevelContinuesWithTenMoreSeconds) {
    // No swap is played and the score goal is far off, so the clock runs out with the level lost.
    startLevelText(openLevelWith("[0,0,0,0,0,0,5000,0,0,0,0,0]", "[1, 0]"), "timed");
    dealAll();
    frameUntil([&] { return logContains("[GameUI] open continue offer"); });
    EXPECT_EQ(m_logic->m_state, STATE_LOST);
    m_logic->onGameEndContiue();
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
    // Compared exactly: whatever the last frame took beyond zero must not shorten the ten seconds.
    EXPECT_EQ(timeLeft(), 10);
}

TEST_F(RoundLoopTest, BoardThatCannotBeDealtLosesWithoutTheOffer) {
    startOpenBoard();
    const std::string hole = "#########";
    // Only cells (4, 0) and (4, 1) are open. Two pieces can never make a line of three, so no deal
    // can offer a move.
    setBlocks({hole, hole, hole, hole, "..#######", hole, hole, hole, hole, hole});
    setGems({"", "", "", "", "12"});
    frameUntil([&] { return m_logic->m_state == STATE_ENDED; }, 10);
    EXPECT_EQ(m_logic->m_state, STATE_ENDED);
    EXPECT_TRUE(logContains("[GameUI] open lose"));
    EXPECT_FALSE(logContains("[GameUI] open continue offer"));
}

TEST_F(RoundLoopTest, TimeBombGoingOffLosesWithoutTheOffer) {
    startOpenBoard();
    setGems(kBottomRows);
    setGem(cell(9, 8), 3016); // a time bomb of colour 6 with one move left
    // Clearing this flag makes the once-per-move bomb step due without a move being played, which
    // is why the moves are still 20 at the end.
    m_logic->m_timeBombsDone = false;
    frameUntil([&] { return m_logic->m_state == STATE_ENDED; }, 10);
    EXPECT_EQ(m_logic->m_state, STATE_ENDED);
    EXPECT_TRUE(logContains("[GameUI] open lose"));
    EXPECT_FALSE(logContains("[GameUI] open continue offer"));
    EXPECT_EQ(movesLeft(), 20);
}

TEST_F(RoundLoopTest, CascadeThatMeetsTheGoalsAfterTheLastMoveWins) {
    startOpenBoard();
    setGems(kBottomRows);
    // The swap lines up exactly three gems of colour 1, just enough for this goal.
    m_base->m_winTarget[WIN_COLOR_1] = 3;
    m_base->m_loseLeft[LOSE_STEP] = 1;
    m_logic->exChangeGems(cell(8, 0), cell(8, 1));
    EXPECT_EQ(m_logic->m_state, STATE_LOST) << "the last move is spent before the pieces land";
    // With no moves left, STATE_LOST is not final while pieces are still clearing: goals met by
    // then turn it into a win.
    frameUntil([&] { return m_logic->m_state != STATE_LOST; }, 60);
    EXPECT_EQ(m_logic->m_state, STATE_WON);
}

// -- winning

TEST_F(RoundLoopTest, WinClearsSpecialsThenTurnsMovesIntoBonusThenJumpsThenOpensTheWindow) {
    startOpenBoard();
    setGems(kBottomRows);
    // Together with the 5 below it in row 8 this makes only two of a colour, so the swap's own
    // line does not clear it and its going marks the clearing of specials.
    setGem(cell(7, 8), 25); // a row gem of colour 5
    m_base->m_winTarget[WIN_COLOR_1] = 3;
    m_base->m_loseLeft[LOSE_STEP] = 4;
    m_logic->exChangeGems(cell(8, 0), cell(8, 1));
    ASSERT_EQ(movesLeft(), 3);

    // Frame numbers count from 1; -1 means not seen yet.
    int frames = 0, specialGone = -1, bonusStart = -1, jumps = -1, levelOver = -1, ended = -1;
    std::vector<int> ticks;
    std::vector<int> tickPoints;
    while (m_logic->m_state != STATE_ENDED && frames < 1200) {
        // Read before the frame, so that a drop in moves and the points gained can be put down to
        // that one frame.
        const float moves = movesLeft();
        const int score = m_logic->m_score;
        frame();
        ++frames;
        if (specialGone < 0 && code(cell(7, 8)) != 25) {
            specialGone = frames;
        }
        if (bonusStart < 0 && !m_logic->m_bonusTimers.empty()) {
            bonusStart = frames;
            // The swap spent one of the four moves. The other three must all be queued in the
            // frame the bonus starts.
            EXPECT_EQ(m_logic->m_bonusTimers.size(), 3u);
        }
        // Adds one entry per frame, so two moves going in the same frame would leave fewer than
        // three ticks and fail the size check below.
        if (movesLeft() < moves) {
            ticks.push_back(frames);
            tickPoints.push_back(m_logic->m_score - score);
        }
        if (jumps < 0 && m_logic->m_winAnimShown) {
            jumps = frames;
        }
        if (levelOver < 0 && m_logic->getUI()->isLevelOver()) {
            levelOver = frames;
        }
    }
    ended = frames;
    ASSERT_EQ(m_logic->m_state, STATE_ENDED);
    EXPECT_TRUE(logContains("[GameUI] open win"));
    EXPECT_GT(specialGone, 0);
    // The chain also catches a step that never came: its -1 is below specialGone, which is known
    // to be positive.
    EXPECT_LT(specialGone, bonusStart);
    EXPECT_LT(bonusStart, jumps);
    EXPECT_LT(jumps, levelOver);
    EXPECT_LT(levelOver, ended);
    // The moves tick away 1.55, 1.80 and 2.05 s after the bonus starts, 1000 points each.
    ASSERT_EQ(ticks.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const float seconds = static_cast<float>(ticks[k] - bonusStart) / 60.0f;
        // In frames that is 93, 108 and 123 after the start, each within a frame and a half.
        EXPECT_NEAR(seconds, 1.55f + 0.25f * static_cast<float>(k), 1.5f / 60) << k;
        // At least 1000, as the difference takes in everything scored in that frame.
        EXPECT_GE(tickPoints[k], 1000) << k;
    }
    EXPECT_EQ(movesLeft(), 0);
}

// -- pause

TEST_F(RoundLoopTest, PauseOpensOnlyOnARestingBoardWithNoToolWaiting) {
    startOpenBoard();
    setGems(kBottomRows);
    // No frame runs in this test, so the flag stays as set by hand. The two refusals come before
    // the success because the log keeps its lines: once a pause is logged, its absence can no
    // longer be checked.
    m_base->gem(cell(9, 0))->m_moving = true;
    m_logic->ShowGamePause();
    EXPECT_FALSE(logContains("[GameUI] open pause")) << "a piece is moving";
    m_base->gem(cell(9, 0))->m_moving = false;
    m_logic->getUI()->showToolMask(2);
    m_logic->ShowGamePause();
    EXPECT_FALSE(logContains("[GameUI] open pause")) << "a tool waits";
    m_logic->getUI()->clearToolMask();
    m_logic->ShowGamePause();
    EXPECT_TRUE(logContains("[GameUI] open pause"));
}

} // namespace

// -- bounds: a board that would keep the level from ending loses it

namespace {

TEST_F(RoundLoopTest, BoardThatNeverSettlesLosesAfterNinetySeconds) {
    startOpenBoard();
    setGems(kBottomRows);
    // A bee that never arrives keeps its target busy.
    m_base->gem(cell(9, 4))->m_beeTarget = true;
    // 6000 frames are 100 seconds, so a board that is never given up ends the wait and fails the
    // checks instead of hanging the test.
    const int frames = frameUntil([&] { return m_logic->m_state == STATE_ENDED; }, 6000);
    EXPECT_EQ(m_logic->m_state, STATE_ENDED);
    EXPECT_NEAR(frames / 60.0f, GameLogic::kMaxBusySeconds, 2.0f / 60);
    EXPECT_TRUE(logContains("[GameUI] open lose"));
    EXPECT_TRUE(logContains("[GameLogic] the board did not settle; the level is lost"));
}

TEST_F(RoundLoopTest, ShufflesThatNeverDealAPlainMoveLoseTheLevel) {
    startOpenBoard();
    auto stripes = [&] {
        // The queues are emptied because no frame runs to work them off: clears left from the
        // round before would pass for a new shuffle.
        m_logic->m_delayGemClears.clear();
        m_logic->m_delayGemCreates.clear();
        for (int i = 0; i < BOARD_CELLS; ++i) {
            setGem(i, (board::rowOf(i) + board::colOf(i)) % 6 + 1);
        }
    };
    for (int shuffle = 0; shuffle < GameLogic::kMaxShufflesPerMove; ++shuffle) {
        stripes();
        // Called directly, so neither a deal nor a move comes between the shuffles and they all
        // count towards the same limit.
        m_logic->updateHelp();
        ASSERT_FALSE(m_logic->m_delayGemClears.empty()) << shuffle;
        ASSERT_EQ(m_logic->m_state, STATE_PLAYING);
    }
    // One attempt beyond the limit: kMaxShufflesPerMove shuffles are granted, and the next call
    // loses the level without queueing another.
    stripes();
    m_logic->updateHelp();
    EXPECT_EQ(m_logic->m_state, STATE_LOST);
    EXPECT_TRUE(m_logic->m_delayGemClears.empty());
}

} // namespace
