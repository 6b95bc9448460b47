/*
 * Owns the single board and keeps its pieces and cells tied to the shared move finder and masks.
 * The constructor binds each object to both and the destructor undoes it, so the two loops must
 * stay in step. On top of that it answers neighbour and goal questions and recolours chameleon
 * gems.
 */
#include "game/board/GameBase.h"

#include "engine/base/Random.h"

#include <algorithm>

GameBase* GameBase::makeInstance() {
    // The lambdas are written inside a member function because the constructor and destructor are
    // private.
    return s_instance.get([] { return new GameBase(); }, [](GameBase* base) { delete base; });
}

void GameBase::clearInstance() {
    s_instance.destroy();
}

GameBase::GameBase() {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        m_blocks[i] = engine::make_ref<BlockObject>();
        m_gems[i] = engine::make_ref<GemObject>();
        // Binding also reports the current code at once, so the finder starts in step; the last
        // argument is false for a cell, true for a piece.
        m_blocks[i]->bindMoveFinder(&m_moveFinder, i, false);
        m_gems[i]->bindMoveFinder(&m_moveFinder, i, true);
        m_blocks[i]->bindMasks(&m_masks, i);
        m_gems[i]->bindMasks(&m_masks, i);
    }
}

GameBase::~GameBase() {
    // A piece kept alive elsewhere must not tell a finder that is gone.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // Needed for the board's own pieces too: the finder and masks are declared after the
        // arrays, so they are destroyed before the arrays let go.
        m_blocks[i]->bindMoveFinder(nullptr, i, false);
        m_gems[i]->bindMoveFinder(nullptr, i, true);
        m_blocks[i]->bindMasks(nullptr, i);
        m_gems[i]->bindMasks(nullptr, i);
    }
}

int GameBase::getPosByDirection(int index, DIRECTION_TYPE dir) {
    return board::neighbour(index, dir);
}

bool GameBase::Win_Condition_Finished() const {
    bool anyGoal = false;
    for (int i = 0; i < WIN_CONDITION_COUNT; ++i) {
        // A slot with target 0 passes the test below at any count from 0 up, so this flag is what
        // tells a board without goals from a finished one.
        anyGoal = anyGoal || m_winTarget[i] != 0;
        if (m_winCurrent[i] < m_winTarget[i]) {
            return false;
        }
    }
    return anyGoal;
}

void GameBase::changeRandomGemColors() {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (m_gems[i]->getType() == GEM_CHAMELEON) {
            changeRandomGemColor(i);
        }
    }
}

void GameBase::changeRandomGemColor(int index) {
    // Forbid the present colour and every colour that two pieces in a row beside it share,
    // so the change never completes a line by itself.
    std::vector<int> forbidden{m_gems[index]->getColor()};
    for (DIRECTION_TYPE dir : {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN}) {
        const int first = getPosByDirection(index, dir);
        const int second = first < 0 ? -1 : getPosByDirection(first, dir);
        if (second < 0 || !m_blocks[first]->isMatchColor() || !m_blocks[second]->isMatchColor()) {
            continue;
        }
        const int colour = m_gems[first]->getColor();
        if (colour == m_gems[second]->getColor()) {
            forbidden.push_back(colour);
        }
    }
    int colour = 0;
    do {
        // The loop ends because at most five colours are forbidden, the present one and one per
        // direction, leaving at least one of the six.
        colour = engine::randomInt(1, 6);
    } while (std::find(forbidden.begin(), forbidden.end(), colour) != forbidden.end());
    m_gems[index]->changeColor(colour);
}
