// The first deal of a level: the HUD, the stage set-up and the starting pieces.

#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"

bool GameLogic::initStage() {
    GameUI* ui = GameUI::create();
    if (!ui) {
        return false;
    }
    m_ui = ui;
    if (m_parent) {
        m_parent->addChild(ui);
    }
    loadGameMapData();
    drawBackground();
    initBlock();
    initGem();
    return true;
}

void GameLogic::initGem() {
    GameBase* base = GameBase::getInstance();
    std::array<int, BOARD_CELLS> codes{};

    // 1-2. Prepare every piece and read the starting codes.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        GemObject* gem = base->gem(i);
        gem->clear();
        gem->AddDoSpecialBombEvent(
            this, [this](SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell, float delay) {
                DoSpecialBomb(type, colour, cell, delay);
            });
        if (m_ui) {
            gem->setGemLayer(m_ui->getGemLayer(), m_ui->getBoardLayer(3));
        }
        gem->setPos(i);
        gem->setColorCount(m_maxColorCount);

        BlockObject* block = base->block(i);
        if (!block->canInsertGem() || block->isSpawner()) {
            continue;
        }
        int code = m_levelGems[i];
        if (code == board::kEmptyStartCode) {
            code = 0;
        } else if (block->getTopType() == TOP_VIRUS || block->getTopType() == TOP_COVER ||
                   (code != 0 && board::gemColor(code) != GEM_COLOR_ANY)) {
            // Kept exactly as the level gives it.
            block->setIsNewWithGem(true);
        } else {
            code += engine::randomInt(0, m_maxColorCount - 1) + 1;
        }
        codes[i] = code;
        // The planner reads the pieces as read from the level.
        gem->setCode(code);
    }

    // 3. Plan: plant a move only when the pieces as read offer none.
    m_plan.fill(0);
    updata(hasMatchColor());

    // 4-5. Planned codes win; queue the pieces to appear row by row from the top.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (m_plan[i] > 0) {
            codes[i] = m_plan[i];
        }
        base->block(i)->setIsNewWithGem(false);
        base->gem(i)->setCode(0);
    }
    for (int i = 0; i < BOARD_CELLS; ++i) {
        m_delayGemCreates.push_back(engine::make_ref<DelayGemCreate>(
            i, codes[i], static_cast<float>(board::rowOf(i)) * 0.2f, -1));
    }
}
