// Obstacles: tops and floors whose last layer went, nests that grow back and hatch blockers,
// and the once-per-move steps of dirt, viruses and time bombs.

#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <algorithm>

namespace {

// A cell a nest, dirt or bee may act on: it can hold a piece and has no top.
bool openCell(const BlockObject* block) {
    return block->canMoveIn() && block->getTopType() == TOP_NONE;
}

bool holdsPlainGem(const GemObject* gem) {
    return !gem->isEmpty() && gem->getType() == GEM_NORMAL;
}

// Marks the piece on a cell whose top went for a match check: it may line up now.
void recheck(GemObject* gem) {
    if (!gem->isEmpty()) {
        gem->m_needCheck = true;
    }
}

} // namespace

std::vector<int> GameLogic::drawCells(std::vector<int> candidates, int count) {
    std::vector<int> drawn;
    while (count-- > 0 && !candidates.empty()) {
        const int k = engine::randomInt(0, static_cast<int>(candidates.size()) - 1);
        drawn.push_back(candidates[static_cast<std::size_t>(k)]);
        candidates.erase(candidates.begin() + k);
    }
    return drawn;
}

void GameLogic::updateDestroyedBlock() {
    GameBase* base = GameBase::getInstance();
    // Only cells whose top or floor has lost its last layer, in the order of the cells.
    const moves::MoveFinder& finder = base->moveFinder();
    for (int i = board::nextCell(finder.spentLayers(), 0); i >= 0;
         i = board::nextCell(finder.spentLayers(), i + 1)) {
        BlockObject* block = base->block(i);
        GemObject* gem = base->gem(i);
        const BLOCK_TOP_TYPE top = block->getTopType();
        if (top != TOP_NONE && block->getTopNum() == 0) {
            switch (top) {
            case TOP_STONE:
                Win_Condition_Add(WIN_STONE, 1);
                break;
            case TOP_DIRT:
                m_dirtDestroyed = true;
                break;
            case TOP_LOCK:
                Win_Condition_Add(WIN_LOCK, 1);
                recheck(gem);
                break;
            case TOP_COVER:
                recheck(gem);
                break;
            case TOP_VIRUS:
                Win_Condition_Add(WIN_VIRUS, 1);
                recheck(gem);
                break;
            case TOP_EGG_NEST:
                // A nest never goes: it grows back and hatches blockers around the board.
                block->newTop(TOP_EGG_NEST, 0);
                doBlockEggEffect();
                break;
            default:
                break;
            }
            if (block->getTopNum() == 0) {
                block->setTopType(TOP_NONE);
                block->resetBlock();
            }
        }
        if (block->getMidType() != MID_NONE && block->getMidNum() == 0) {
            if (block->getMidType() == MID_FLOOR) {
                Win_Condition_Add(WIN_FLOOR, 1);
            }
            block->setMidType(MID_NONE);
            block->resetBlock();
        }
    }
}

void GameLogic::doBlockEggEffect() {
    GameBase* base = GameBase::getInstance();
    std::vector<int> candidates;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base->gem(i);
        if (!gem->m_beeTarget && openCell(base->block(i)) && holdsPlainGem(gem) && !gem->m_moving &&
            !gem->hasPreBomb()) {
            candidates.push_back(i);
        }
    }
    for (int cell : drawCells(std::move(candidates), kNestBlockers)) {
        base->gem(cell)->create(board::makeGem(GEM_BLOCKER, GEM_COLOR_NONE));
    }
}

void GameLogic::updateDirtys() {
    if (m_dirtDestroyed || m_dirtDone || m_state != STATE_PLAYING || !isInCustomTime()) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    std::vector<int> reached;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const BlockObject* block = base->block(i);
        const bool spreads =
            block->getTopType() == TOP_DIRT || block->getBottomType() == BOTTOM_DIRT_SOURCE;
        if (!spreads || block->m_topNewThisMove) {
            continue;
        }
        for (int side : getSidesPosS(i)) {
            if (side >= 0 && openCell(base->block(side)) && holdsPlainGem(base->gem(side))) {
                reached.push_back(side);
                break;
            }
        }
    }
    // One cell turns to dirt per move, drawn among those the dirt reached.
    for (int cell : drawCells(std::move(reached), 1)) {
        base->gem(cell)->clear();
        base->block(cell)->newTop(TOP_DIRT, 0);
    }
    m_dirtDone = true;
}

void GameLogic::updateVirus() {
    if (m_virusDone || m_state != STATE_PLAYING || !isInCustomTime()) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        BlockObject* block = base->block(i);
        if (block->getTopType() != TOP_VIRUS || block->m_topNewThisMove || block->m_topMovedNow) {
            continue;
        }
        for (int side : getSidesPosS(i)) {
            if (side >= 0 && openCell(base->block(side)) && !base->gem(side)->isEmpty()) {
                block->moveTopToBlockObject(base->block(side));
                recheck(base->gem(i));
                break;
            }
        }
    }
    m_virusDone = true;
}

void GameLogic::updateTimeBombs() {
    if (m_timeBombsDone || m_state != STATE_PLAYING || !isInCustomTime()) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        GemObject* gem = base->gem(i);
        const BlockObject* block = base->block(i);
        if (!gem->isTimeBomb() || block->isSpawner() || block->m_topNewThisMove) {
            continue;
        }
        gem->cutTimeBomb();
        if (gem->getTimeBombLife() == 0) {
            game_lose();
        }
    }
    m_timeBombsDone = true;
}
