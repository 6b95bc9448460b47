// Stage set-up: the level record into the rules engine and the board, and the cells laid out.

#include "Classes/NativeBridge/TQAnalytics.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

#include <cstdio>
#include <string>

namespace {

// Boosts bought before the level, as indexes of `coinToolSelected`.
constexpr int kBoostMoves = 0;
constexpr int kBoostTime = 1;
constexpr int kBoostScore = 2;

} // namespace

// Copies the current stage record into the rules engine and the win and lose counters. initBlock()
// and initBlockOffset() read m_levelBlocks, so this has to run before them.
void GameLogic::loadGameMapData() {
    DataManager* data = DataManager::getInstance();
    const StageInfo stage = data->getCurrentStageInfo();

    m_maxColorCount = stage.maxColorCount;
    m_maxGoldCount = stage.maxGoldCount;
    m_maxGemTimeCount = stage.maxGemTimeCount;
    m_maxGemEggCount = stage.maxGemEggCount;
    m_maxGemTimebombCount = stage.maxGemTimebombCount;
    m_star1Score = stage.star1Score;
    m_star2Score = stage.star2Score;
    m_star3Score = stage.star3Score;
    // Puts the maximum 4 % above the third star: a star3Score of 10000 gives about 10400.
    m_barMax = static_cast<int>(static_cast<float>(stage.star3Score) * 1.04f);

    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < WIN_CONDITION_COUNT; ++i) {
        base->m_winTarget[i] = stage.winConditions[i];
    }
    // Limit and amount left start equal. A 0 stands for a level without that limit, which is why
    // the boosts and tools test for > 0 before adding.
    base->m_loseLimit[LOSE_TIME] = base->m_loseLeft[LOSE_TIME] =
        static_cast<float>(stage.loseConditions[0]);
    base->m_loseLimit[LOSE_STEP] = base->m_loseLeft[LOSE_STEP] =
        static_cast<float>(stage.loseConditions[1]);

    // Boosts grow only the amounts left; the limits stay as the level set them.
    const auto& boosts = data->coinToolSelected;
    std::string used = "tool";
    if (boosts[kBoostTime]) {
        // A level without a time limit has 0 left and gets nothing, or the boost would hand it a
        // clock. The digit is logged either way.
        if (base->m_loseLeft[LOSE_TIME] > 0) {
            base->m_loseLeft[LOSE_TIME] += 10;
        }
        used += "1";
    }
    if (boosts[kBoostMoves]) {
        if (base->m_loseLeft[LOSE_STEP] > 0) {
            base->m_loseLeft[LOSE_STEP] += 5;
        }
        // The digits are the boost indexes in the order tested here, so all three boosts together
        // give "tool102".
        used += "0";
    }
    if (boosts[kBoostScore]) {
        m_scoreMultiplier = 1.2f;
        used += "2";
    }
    char level[32];
    std::snprintf(level, sizeof level, "Level_%d", stage.stage);
    TQAnalytics::getInstance()->logEvent("CoinToolUse", level, used.c_str());
    TQAnalytics::getInstance()->logEvent("CoinToolUse", "Levels", used.c_str());

    m_levelBlocks = stage.blocks;
    m_levelGems = stage.gems;
}

void GameLogic::drawBackground() {
    if (m_ui) {
        m_ui->drawNormalBackground();
    }
}

void GameLogic::initBlock() {
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        BlockObject* block = base->block(i);
        block->setPos(i);
        if (m_ui) {
            block->setBlockLayer(m_ui->getBoardLayer(0), m_ui->getBoardLayer(1),
                                 m_ui->getBoardLayer(2), m_ui->getBoardLayer(3));
        }
        block->setCode(m_levelBlocks[i]);
    }
    // The origin is set before create() runs on the blocks, as GameUtils::GetBlockPos() measures
    // from it.
    initBlockOffset();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        base->block(i)->create(m_levelBlocks[i]);
    }
}

// Moves the board origin so that the playable cells, not the whole grid, are centred in their
// area.
void GameLogic::initBlockOffset() {
    DataManager* data = DataManager::getInstance();
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    const float cell = metrics->cellSize;
    data->boardOrigin = engine::Vec2(0, 0);

    // Bounds of the playable cells' centres with the origin at (0, 0); spawners lie outside.
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int bottom = board::blockBottom(m_levelBlocks[i]);
        if (bottom == BOTTOM_NONE || board::isSpawnerBottom(bottom)) {
            continue;
        }
        const float x = static_cast<float>(board::colOf(i)) * cell;
        const float y = -static_cast<float>(board::rowOf(i)) * cell;
        // The first playable cell seeds the bounds; starting them from 0 would draw the place of
        // cell 0 into a board that does not use it.
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const engine::Vec2 centre((minX + maxX) / 2, (minY + maxY) / 2);

    const float height = metrics->screenHeight;
    const float originX = metrics->boardAreaCenter.x - centre.x;
    // The cell terms cancel out, which leaves the middle between the top bar's lower edge and the
    // top of banner plus bottom bar, less centre.y. With a height of 1000, a top bar of 100, a
    // banner of 50 and a bottom bar of 150 that is (900 + 200) / 2 = 550.
    const float originY = (height - metrics->topBarHeight - cell * 10 * 0.5f - centre.y) -
                          (height - metrics->topBarHeight - metrics->bannerHeight -
                           metrics->bottomBarHeight - cell * 10) *
                              0.5f;
    data->boardOrigin = engine::Vec2(originX, originY);
}
