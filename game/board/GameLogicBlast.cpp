// The blast queue, pending detonations and the clearing of special gems after a win. A
// destroyed special gem queues its blast; the blast gives the pieces it reaches a pending
// detonation; those go off in the same frame's pass and may queue blasts of their own, so a
// chain advances one link per frame.

#include "engine/base/Log.h"
#include "game/board/BlastRules.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

void GameLogic::DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell, float delay) {
    auto bomb = engine::make_ref<SpecialBomb>();
    bomb->type = type;
    bomb->color = colour;
    bomb->pos = cell;
    bomb->delay = delay;
    m_specialBombs.push_back(std::move(bomb));
}

void GameLogic::updateSpecialBombs(float dt) {
    takeDueRecords(m_specialBombs, dt, [this](const SpecialBomb& bomb) {
        DoSpecialBomb(bomb.type, static_cast<GEM_COLOR>(bomb.color), bomb.pos);
    });
}

void GameLogic::updatePreBomb(float dt) {
    GameBase* base = GameBase::getInstance();
    bool waiting = !m_specialBombs.empty();
    // Only pieces with a pending detonation, in the order of the cells; a hit may give later
    // ones a detonation of their own within this pass.
    for (int i = board::nextCell(base->masks().preBomb, 0); i >= 0;
         i = board::nextCell(base->masks().preBomb, i + 1)) {
        GemObject* gem = base->gem(i);
        gem->updatePreBomb(dt);
        // A piece reaching 0 while it falls goes off where it lands.
        if (gem->getPreBomb() == 0 && !gem->m_moving) {
            const bool skipSplash = gem->m_skipSplash;
            gem->m_skipSplash = false;
            Bomb(i, -1, skipSplash);
            // A piece the hit could not reach (a top took it) keeps no detonation that would
            // hit its cell again every frame.
            if (gem->getPreBomb() == 0) {
                gem->cancelPreBomb();
            }
        }
        waiting = waiting || gem->hasPreBomb();
    }
    boundChain(waiting, dt);
}

void GameLogic::boundChain(bool waiting, float dt) {
    m_chainSeconds = waiting ? m_chainSeconds + dt : 0.0f;
    if (m_chainSeconds <= BlastRules::kMaxChainSeconds) {
        return;
    }
    engine::log("[Board] blast chain cut: pieces kept waiting to go off too long");
    m_chainSeconds = 0;
    m_specialBombs.clear();
    for (const auto& gem : GameBase::getInstance()->m_gems) {
        gem->cancelPreBomb();
    }
    game_lose();
}

bool GameLogic::ClearAllSpecialBomb() {
    GameBase* base = GameBase::getInstance();
    bool any = false;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (base->gem(i)->isSpecialGem()) {
            Bomb(i, 0, false);
            any = true;
        }
    }
    return any;
}
