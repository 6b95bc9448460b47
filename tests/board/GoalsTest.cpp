// The level's accounts as a player sees them: points per piece with the multiplier, the combo
// bonus and its texts, goals that stop at their target, the move bonus after a win, and the
// counters the HUD is given.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <string>
#include <vector>

using rules_test::cell;

namespace {

// Starts each test on a running open board, so the logic, the board state and the HUD can be asked
// directly.
class GoalsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }
};

// -- points (the points of each kind of piece are the hit tests'; here the multiplier)

struct MultiplierCase {
    const char* name;
    GEM_TYPE type;
    float multiplier;
    int points;
};

class MultiplierTest : public GoalsTest, public testing::WithParamInterface<MultiplierCase> {};

// The fraction is cut off, not rounded: 10 points at 1.05 give 10.5 and pay 10. The area pair's
// 300 points give 315 only as a float product; worked out in double, 1.05f falls just short and
// would be cut to 314.
TEST_P(MultiplierTest, PointsTimesTheMultiplierAreTruncated) {
    m_logic->m_scoreMultiplier = GetParam().multiplier;
    m_logic->showScore(GetParam().type, GEM_COLOR_1, cell(5, 5));
    EXPECT_EQ(m_logic->m_score, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Multipliers, MultiplierTest,
    testing::Values(MultiplierCase{"PlainAtOne", GEM_NORMAL, 1.0f, 10},
                    MultiplierCase{"PlainWithTheScoreBoost", GEM_NORMAL, 1.2f, 12},
                    MultiplierCase{"PlainWithTheScoreTool", GEM_NORMAL, 1.05f, 10},
                    MultiplierCase{"AreaAndAreaWithTheScoreTool", GEM_AREA_AREA, 1.05f, 315}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The first two matches pay 30 together and the third adds 60. The HUD's count is one behind the
// number of matches, so the third shows 2.
TEST_F(GoalsTest, ThirdMatchOfAMovePaysSixtyAndTheHudShowsTwoAndSixty) {
    m_logic->Combo();
    m_logic->Combo();
    EXPECT_EQ(m_logic->m_score, 30);
    m_logic->Combo();
    EXPECT_EQ(m_logic->m_score, 30 + 60);
    EXPECT_EQ(m_logic->getUI()->getComboText(), "2");
    EXPECT_EQ(m_logic->getUI()->getComboBonusText(), "60");
}

// -- goals

TEST_F(GoalsTest, GoalStopsAtItsTargetAndTheLastPieceWinsAtOnce) {
    m_base->m_winTarget[WIN_COLOR_2] = 30;
    m_base->m_winTarget[WIN_SCORE] = 5000;
    m_logic->Score_Add(5000);
    // The score goal is already met, but 29 of 30 pieces keep the level running: every set goal
    // has to be reached.
    m_logic->Win_Condition_Add(WIN_COLOR_2, 29);
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
    // 29 plus 7 would be 36, yet the count is held at 30, and the win is declared within this same
    // call.
    m_logic->Win_Condition_Add(WIN_COLOR_2, 7);
    EXPECT_EQ(m_base->m_winCurrent[WIN_COLOR_2], 30);
    EXPECT_EQ(m_logic->m_state, STATE_WON);
    // The goal arrays have slots 0 to 11, so 12 is one past the end and must be ignored, not
    // written.
    m_logic->Win_Condition_Add(12, 1); // no such slot
    EXPECT_EQ(m_base->m_winCurrent[WIN_COLOR_2], 30);
}

// -- the move bonus after a win

struct BonusCase {
    const char* name;
    float movesLeft;
    std::vector<std::string> rows;
    std::size_t converted;
};

class MoveBonusTest : public GoalsTest, public testing::WithParamInterface<BonusCase> {};

// Each converted gem gets a delayed creation record and a bonus timer at the same index. The board
// still holds the plain gem meanwhile, which lets the test compare colours.
TEST_P(MoveBonusTest, TurnsTheSmallerOfMovesAndPlainGemsIntoLineGemsThatGoOff) {
    const BonusCase& bonus = GetParam();
    setGems(bonus.rows);
    m_base->m_loseLeft[LOSE_STEP] = bonus.movesLeft;
    ASSERT_TRUE(m_logic->CostAllStep());
    ASSERT_EQ(m_base->m_delayGemCreates.size(), bonus.converted);
    ASSERT_EQ(m_logic->m_bonusTimers.size(), bonus.converted);
    // Starts below cell 0 so that a gem there would also pass the ascending check.
    int previous = -1;
    for (std::size_t j = 0; j < bonus.converted; ++j) {
        const DelayGemCreate& record = *m_base->m_delayGemCreates[j];
        EXPECT_GT(record.pos, previous) << "ascending cells";
        previous = record.pos;
        const int type = board::gemType(record.code);
        // Either direction is accepted; only the colour has to match the gem being replaced.
        EXPECT_TRUE(type == GEM_LINE_COLUMN || type == GEM_LINE_ROW) << record.code;
        EXPECT_EQ(board::gemColor(record.code), m_base->gem(record.pos)->getColor());
        // The flight leaves at 1.3 s + 0.25 s per gem and takes at most 0.5 s.
        const float leaves = 1.3f + 0.25f * static_cast<float>(j);
        EXPECT_GE(record.delay, leaves);
        EXPECT_LE(record.delay, leaves + 0.5f);
        // The bomb delay depends on the number of gems, not on the index, so all records share it:
        // 0.75 s for two gems and 1 s for three. The timers below run 1.55, 1.8, 2.05, each 0.25 s
        // after its flight may leave.
        EXPECT_FLOAT_EQ(record.bombDelay, static_cast<float>(bonus.converted) * 0.25f + 0.25f);
        EXPECT_FLOAT_EQ(m_logic->m_bonusTimers[j], 1.55f + 0.25f * static_cast<float>(j));
    }
}

// Five moves with two gems convert 2, and three moves with six gems convert 3, so each side of the
// minimum is covered.
INSTANTIATE_TEST_SUITE_P(
    Boards, MoveBonusTest,
    testing::Values(
        BonusCase{"MoreMovesThanGems", 5, {"", "", "", "", "", "", "", "", "", "12"}, 2},
        BonusCase{"FewerMovesThanGems", 3, {"", "", "", "", "", "", "", "", "", "123456"}, 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GoalsTest, NoBonusWithoutPlainGems) {
    setGems({});
    // Code 21 is already a line gem, so it does not count as plain and three moves left find
    // nothing to convert.
    setGem(cell(9, 0), 21);
    m_base->m_loseLeft[LOSE_STEP] = 3;
    EXPECT_FALSE(m_logic->CostAllStep());
    EXPECT_TRUE(m_logic->m_bonusTimers.empty());
}

// -- the HUD's counters

struct CounterCase {
    const char* name;
    float timeLimit;
    float timeLeft;
    float movesLeft;
    const char* text;
};

class HudCounterTest : public GoalsTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(HudCounterTest, ShowsMovesOrMinutesAndSeconds) {
    const CounterCase& counter = GetParam();
    // Index 0 is time and index 1 is moves. A case without a time limit gets 20 moves instead,
    // which decides what the counter shows.
    m_base->m_loseLimit = {counter.timeLimit, counter.timeLimit > 0 ? 0.0f : 20.0f};
    m_base->m_loseLeft = {counter.timeLeft, counter.movesLeft};
    m_logic->m_state = STATE_PAUSED; // the clock stands still
    m_logic->updateConditions(0);
    EXPECT_EQ(m_logic->getUI()->getCounterText(), counter.text);
}

// Parts of a second or move are dropped: 5.9 s shows 00:05 and 2.5 moves show 2. 65 s splits into
// 01:05, with both fields padded to two digits.
INSTANTIATE_TEST_SUITE_P(Limits, HudCounterTest,
                         testing::Values(CounterCase{"FiveSeconds", 60, 5.9f, 0, "00:05"},
                                         CounterCase{"NineFiftyNine", 600, 599, 0, "09:59"},
                                         CounterCase{"TenMinutes", 600, 600, 0, "10:00"},
                                         CounterCase{"OneMinuteFive", 600, 65, 0, "01:05"},
                                         CounterCase{"MovesRoundDown", 0, 0, 2.5f, "2"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GoalsTest, BarStopsAtFullAndStarsStayLit) {
    m_logic->m_score = m_logic->m_barMax + 500;
    m_logic->updateConditions(0);
    EXPECT_EQ(m_logic->getUI()->getBarPercent(), 100);
    EXPECT_EQ(m_logic->getUI()->getStarsLit(), 3);
    // The bar follows the score back down, with the percentage cut to a whole number, while the
    // stars keep their highest state.
    m_logic->m_score = m_logic->m_star1Score;
    m_logic->updateConditions(0);
    EXPECT_EQ(m_logic->getUI()->getBarPercent(), m_logic->m_star1Score * 100 / m_logic->m_barMax);
    EXPECT_EQ(m_logic->getUI()->getStarsLit(), 3) << "a star once lit stays lit";
}

} // namespace
