// The frame steps of blasts, obstacles and creatures as far as the round loop needs them
// today: pending detonations and the clearing after a win run; the blast queue lets its due
// blasts go without their patterns, and the obstacle and creature steps do nothing yet. The
// blast and obstacle rules replace these bodies with their own files.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <algorithm>

void GameLogic::updateMagnet() {}

void GameLogic::updateSpecialBombs(float dt) {
    for (std::size_t k = 0; k < m_specialBombs.size();) {
        SpecialBomb* bomb = m_specialBombs[k].get();
        bomb->delay = std::max(bomb->delay - dt, 0.0f);
        if (bomb->delay > 0) {
            ++k;
            continue;
        }
        m_specialBombs.erase(m_specialBombs.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void GameLogic::updateDestroyedBlock() {}

void GameLogic::updateBees() {
    m_bees.clear();
}

void GameLogic::updatePreBomb(float dt) {
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        GemObject* gem = base->gem(i);
        gem->updatePreBomb(dt);
        // A detonation that comes due on a falling piece waits until the piece has landed.
        if (gem->getPreBomb() == 0 && !gem->m_moving) {
            const bool skipSplash = gem->m_skipSplash;
            gem->m_skipSplash = false;
            Bomb(i, -1, skipSplash);
            // A hit that a top took leaves the piece without its detonation.
            if (gem->getPreBomb() == 0) {
                gem->Bomb(-1.0f);
            }
        }
    }
}

void GameLogic::updateTimeBombs() {
    m_timeBombsDone = true;
}

void GameLogic::updateDirtys() {
    m_dirtDone = true;
}

void GameLogic::updateVirus() {
    m_virusDone = true;
}

bool GameLogic::ClearAllSpecialBomb() {
    GameBase* base = GameBase::getInstance();
    bool any = false;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int type = base->gem(i)->getType();
        if (!base->gem(i)->isEmpty() && type >= GEM_LINE_COLUMN && type <= GEM_MAGIC) {
            Bomb(i, 0, false);
            any = true;
        }
    }
    return any;
}
