// Hitting a cell: the one way the rules destroy a piece or give it a pending detonation.

#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

namespace {

bool splashHitsTop(int top) {
    // Locks are not hit by their neighbours.
    return top == TOP_STONE || top == TOP_DIRT || top == TOP_COVER || top == TOP_VIRUS ||
           top == TOP_EGG_NEST;
}

} // namespace

void GameLogic::Bomb(int cell, float delay, bool skipSplash) {
    if (!board::isCell(cell)) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    BlockObject* block = base->block(cell);
    GemObject* gem = base->gem(cell);

    // 1. The cell takes the hit first; a top (or a cell that holds no piece) stops it there.
    if (!block->Bomb()) {
        return;
    }

    // 3. With a delay the piece only gets a pending detonation.
    if (delay >= 0) {
        gem->Bomb(delay);
        gem->m_skipSplash = skipSplash;
        return;
    }

    // 2.1 Destroy the piece now; empty, just created or gold pieces survive.
    const int code = gem->getCode();
    if (!gem->Bomb(0)) {
        return;
    }
    const auto type = static_cast<GEM_TYPE>(board::gemType(code));
    const auto colour = static_cast<GEM_COLOR>(board::gemColor(code));

    // 2.2-2.3 Goal and score.
    if (colour >= GEM_COLOR_1 && colour <= GEM_COLOR_6 && base->m_winTarget[colour - 1] > 0) {
        Win_Condition_Add(colour - 1, 1);
    }
    showScore(type, colour, cell);

    // 2.4 What the kind of piece leaves behind.
    switch (type) {
    case GEM_TIME:
        base->m_loseLeft[LOSE_TIME] += 5;
        break;
    case GEM_MYSTERY: {
        const int pick = engine::randomInt(0, 2);
        const int special = pick == 0 ? GEM_LINE_ROW : pick == 1 ? GEM_LINE_COLUMN : GEM_AREA;
        gem->create(board::makeGem(special, colour));
        break;
    }
    case GEM_BEE:
        queueBees(colour);
        break;
    case GEM_EGG:
        // An egg's hit ends with what hatches: no floor layer, no splash.
        hatchEgg(cell, colour);
        return;
    case GEM_BLOCKER:
        return;
    default:
        break;
    }

    // 2.5 A floor loses a layer.
    if (block->getMidType() == MID_FLOOR) {
        block->BombMid();
    }

    // 2.6 The splash: blockers beside the cell break, tops beside it take a hit.
    if (skipSplash) {
        return;
    }
    for (int side : getSidesPosS(cell)) {
        if (side < 0) {
            continue;
        }
        BlockObject* sideBlock = base->block(side);
        const int bottom = sideBlock->getBottomType();
        if (bottom == BOTTOM_NONE || board::isSpawnerBottom(bottom)) {
            continue;
        }
        if (base->gem(side)->getType() == GEM_BLOCKER && !base->gem(side)->isEmpty()) {
            Bomb(side, -1, false);
        }
        if (splashHitsTop(sideBlock->getTopType())) {
            sideBlock->BombTop();
        }
    }
}
