/*
 * Checks how a loaded stage record becomes the state a level starts with: goals, limits, star bar,
 * boosts, cells and the board's origin. The tests load a level into DataManager, change the record
 * or the chosen boosts if they need to, and then call loadGameMapData, which must come last
 * because it copies from them. Cells and origin take a further call, initBlock or initBlockOffset.
 * Results are read from GameLogic, GameBase and DataManager, and the analytics events from a list
 * that the fixture fills.
 */
#include "Classes/NativeBridge/TQAnalytics.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>

namespace {

class StageSetup : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Collects the events in m_events so that a test can check their number, order and
        // contents.
        TQAnalytics::getInstance()->setEventSink(
            [this](const TQAnalyticsEvent& event) { m_events.push_back(event); });
        m_logic = new GameLogic(scene());
    }
    void TearDown() override {
        // The sink captures this fixture and the analytics object is shared, so it is removed
        // before the fixture goes away.
        TQAnalytics::getInstance()->setEventSink({});
        BoardFixture::TearDown();
    }

    std::vector<TQAnalyticsEvent> m_events;
};

TEST_F(StageSetup, CopiesTheRecordIntoTheLevel) {
    ASSERT_TRUE(loadLevel(901));
    m_logic->loadGameMapData();
    GameBase* base = GameBase::getInstance();
    EXPECT_EQ(m_logic->m_maxColorCount, 5);
    EXPECT_EQ(m_logic->m_star1Score, 2000);
    EXPECT_EQ(m_logic->m_star2Score, 5000);
    EXPECT_EQ(m_logic->m_star3Score, 10000);
    EXPECT_EQ(m_logic->m_barMax, 10400);
    EXPECT_EQ(base->m_winTarget[WIN_COLOR_1], 20);
    EXPECT_FLOAT_EQ(base->m_loseLimit[LOSE_STEP], 20);
    // No boost is chosen in this test, so what is left starts equal to the limit.
    EXPECT_FLOAT_EQ(base->m_loseLeft[LOSE_STEP], 20);
    EXPECT_FLOAT_EQ(base->m_loseLimit[LOSE_TIME], 0);
    EXPECT_FLOAT_EQ(m_logic->m_scoreMultiplier, 1.0f);
    EXPECT_EQ(m_logic->m_levelBlocks, DataManager::getInstance()->getCurrentStageInfo().blocks);
    EXPECT_EQ(m_logic->m_levelGems, DataManager::getInstance()->getCurrentStageInfo().gems);
}

struct BarCase {
    int star3;
    int barMax;
};

class BarMax : public StageSetup, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarMax, IsStarThreeTimesOnePointZeroFourTruncated) {
    ASSERT_TRUE(loadLevel(901));
    // Changes the loaded record in place, after loadLevel and before the copy, so one level serves
    // all the scores. For example, 3333 * 1.04 is 3466.32 and gives 3466.
    DataManager::getInstance()->stageRecord().star3Score = GetParam().star3;
    m_logic->loadGameMapData();
    EXPECT_EQ(m_logic->m_barMax, GetParam().barMax);
}

// Single-precision products: 1.04f is slightly below 1.04, so 7500 gives 7799, not 7800.
INSTANTIATE_TEST_SUITE_P(Scores, BarMax,
                         ::testing::Values(BarCase{10000, 10400}, BarCase{1, 1},
                                           BarCase{7500, 7799}, BarCase{3333, 3466},
                                           BarCase{1500, 1560}),
                         [](const auto& testInfo) {
                             return "Star3At" + std::to_string(testInfo.param.star3);
                         });

struct BoostCase {
    int level;
    // Indexed by boost: as the rows show, entry 0 adds moves, entry 1 is for time and entry 2
    // raises the score multiplier.
    std::array<bool, 3> chosen;
    float timeLeft, movesLeft, multiplier;
    const char* used;
};

class Boosts : public StageSetup, public ::testing::WithParamInterface<BoostCase> {};

// A boost changes what is left, while the limit must still equal the value in the stage record.
// Row two ends with 25 moves left against a limit of 20.
TEST_P(Boosts, GrowWhatIsLeftButNotTheLimits) {
    const BoostCase& c = GetParam();
    ASSERT_TRUE(loadLevel(c.level));
    DataManager::getInstance()->coinToolSelected = c.chosen;
    m_logic->loadGameMapData();
    GameBase* base = GameBase::getInstance();
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    EXPECT_FLOAT_EQ(base->m_loseLeft[LOSE_TIME], c.timeLeft);
    EXPECT_FLOAT_EQ(base->m_loseLeft[LOSE_STEP], c.movesLeft);
    EXPECT_FLOAT_EQ(base->m_loseLimit[LOSE_TIME], static_cast<float>(stage.loseConditions[0]));
    EXPECT_FLOAT_EQ(base->m_loseLimit[LOSE_STEP], static_cast<float>(stage.loseConditions[1]));
    EXPECT_FLOAT_EQ(m_logic->m_scoreMultiplier, c.multiplier);

    // Fatal, because the lines below index both events. The same boosts are reported twice, first
    // under the level's own key and then under the shared key Levels.
    ASSERT_EQ(m_events.size(), 2u);
    const std::string level = "Level_" + std::to_string(c.level);
    EXPECT_EQ(m_events[0].name, "CoinToolUse");
    EXPECT_EQ(m_events[0].params, (TQAnalytics::Params{{level, c.used}}));
    EXPECT_EQ(m_events[1].name, "CoinToolUse");
    EXPECT_EQ(m_events[1].params, (TQAnalytics::Params{{"Levels", c.used}}));
}

// The used string is the word tool followed by the chosen indices, with 1 placed before 0, so all
// three give tool102. With none chosen it is plain tool, and both events are still sent. Level 904
// has no move limit, so choosing entry 0 there leaves the moves at 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, Boosts,
    ::testing::Values(BoostCase{901, {false, false, false}, 0, 20, 1.0f, "tool"},
                      BoostCase{901, {true, false, false}, 0, 25, 1.0f, "tool0"},
                      // More time in a move-limited level changes nothing.
                      BoostCase{901, {false, true, false}, 0, 20, 1.0f, "tool1"},
                      BoostCase{901, {false, true, true}, 0, 20, 1.2f, "tool12"},
                      BoostCase{904, {true, true, true}, 70, 0, 1.2f, "tool102"},
                      BoostCase{904, {false, true, false}, 70, 0, 1.0f, "tool1"}),
    [](const auto& testInfo) {
        // Several rows share a level, so the row index is what keeps the test names unique.
        return "Level" + std::to_string(testInfo.param.level) + "Row" +
               std::to_string(testInfo.index);
    });

// -- cells and the board origin

TEST_F(StageSetup, CellsTakeTheirCodesAndLayers) {
    ASSERT_TRUE(loadLevel(903));
    // The UI owns the board layers on which the cells draw, so it has to exist before initBlock.
    ASSERT_TRUE(m_logic->m_ui = GameUI::create());
    m_logic->loadGameMapData();
    m_logic->initBlock();
    GameBase* base = GameBase::getInstance();
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        EXPECT_EQ(base->block(i)->getPos(), i);
        EXPECT_EQ(base->block(i)->getCode(), stage.blocks[i]);
    }
    // The stone on cell 44 draws its top on the third board layer (above the pieces).
    const auto& stone = base->block(44)->getTopSprites();
    ASSERT_EQ(stone.size(), 1u);
    EXPECT_EQ(stone[0]->getName(), "block_t_13_a.png");
    EXPECT_EQ(stone[0]->getParent(), m_logic->m_ui->getBoardLayer(2));
    EXPECT_EQ(stone[0]->getPosition(), GameUtils::GetBlockPos(44));
    // The floor on cell 55 draws on the second.
    ASSERT_EQ(base->block(55)->getMidSprites().size(), 1u);
    EXPECT_EQ(base->block(55)->getMidSprites()[0]->getParent(), m_logic->m_ui->getBoardLayer(1));
    EXPECT_EQ(base->block(55)->getMidSprites()[0]->getName(), "block_m_12_a.png");
}

TEST_F(StageSetup, OriginCentresAFullBoardInThePlayArea) {
    ASSERT_TRUE(loadLevel(901));
    m_logic->loadGameMapData();
    m_logic->initBlockOffset();
    // 720 x 1280: cell 75 x 0.98462; the board's middle lies at the play area's middle.
    const AutoSceneSize* m = AutoSceneSize::getInstance();
    const float cell = m->cellSize;
    const engine::Vec2 origin = DataManager::getInstance()->boardOrigin;
    // The origin is the centre of cell 0, not a corner. The middle of 9 columns is column 4, so
    // the origin lies four cells left of the screen's middle at 360.
    EXPECT_NEAR(origin.x, 360 - 4 * cell, 1e-3);
    const float playTop = m->screenHeight - m->topBarHeight;
    const float playBottom = m->bannerHeight + m->bottomBarHeight;
    // Ten rows have their middle between rows 4 and 5, and y falls as rows go down, hence 4.5
    // cells below the origin.
    const float boardMiddle = origin.y - 4.5f * cell;
    EXPECT_NEAR(boardMiddle, (playTop + playBottom) / 2, 1e-3);
    // Cell 10 is row 1, column 1 on a board 9 cells wide: one cell right of the origin and one
    // below it.
    EXPECT_EQ(GameUtils::GetBlockPos(10), engine::Vec2(origin.x + cell, origin.y - cell));
}

TEST_F(StageSetup, SpawnersAndHolesDoNotCountForTheCentre) {
    // Level 902: gem guns fill row 0 and the four corners of rows 1 and 9 are holes, so the
    // playable cells span rows 1..9 and columns 0..8.
    ASSERT_TRUE(loadLevel(902));
    m_logic->loadGameMapData();
    m_logic->initBlockOffset();
    const float cell = AutoSceneSize::getInstance()->cellSize;
    // Kept as a copy, because setting up level 901 overwrites the shared origin.
    const engine::Vec2 withSpawners = DataManager::getInstance()->boardOrigin;

    ASSERT_TRUE(loadLevel(901));
    m_logic->loadGameMapData();
    m_logic->initBlockOffset();
    const engine::Vec2 full = DataManager::getInstance()->boardOrigin;
    EXPECT_NEAR(withSpawners.x, full.x, 1e-3);
    // Rows 1..9 centre half a cell lower than rows 0..9, so the origin moves up by half.
    EXPECT_NEAR(withSpawners.y - full.y, cell / 2, 1e-3);
    // The spawners therefore sit in row 0 above the centred area.
}

TEST_F(StageSetup, AnEmptyLevelCentresOnCellZero) {
    ASSERT_TRUE(loadLevel(901));
    // With no playable cell there are no rows or columns to centre, so cell 0 itself lands on the
    // middle of the board area, with no shift by half a board.
    DataManager::getInstance()->stageRecord().blocks.fill(0);
    m_logic->loadGameMapData();
    m_logic->initBlockOffset();
    const AutoSceneSize* m = AutoSceneSize::getInstance();
    EXPECT_NEAR(DataManager::getInstance()->boardOrigin.x, m->boardAreaCenter.x, 1e-3);
}

} // namespace
