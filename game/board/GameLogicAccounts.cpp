// The level's accounts as far as matches, swaps and shuffles touch them: goals, score, combo,
// limits, the move, and the two state changes at the end of a level.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"

#include <algorithm>
#include <cstdio>

namespace {

// Points for a destroyed piece by its type at the moment of destruction.
int piecePoints(int type) {
    switch (type) {
    case GEM_NORMAL:
    case GEM_TIME:
    case GEM_MYSTERY:
    case GEM_EGG:
    case GEM_TIMEBOMB: // a time bomb with no moves left
        return 10;
    case GEM_LINE_COLUMN:
    case GEM_LINE_ROW:
    case GEM_AREA:
    case GEM_BEE:
        return 150;
    case GEM_MAGIC:
    case GEM_GOLD:
    case GEM_CROSS:
    case GEM_MAGIC_COLOR:
    case GEM_MAGIC_LINE:
    case GEM_MAGIC_AREA:
    case GEM_MAGIC_MAGIC:
        return 200;
    case GEM_BLOCKER:
        return 15;
    case GEM_LINE_AREA:
        return 250;
    case GEM_AREA_AREA:
        return 300;
    default:
        return 0;
    }
}

} // namespace

void GameLogic::Win_Condition_Add(int slot, int amount) {
    if (slot < 0 || slot >= WIN_CONDITION_COUNT) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    if (base->m_winCurrent[slot] < base->m_winTarget[slot]) {
        base->m_winCurrent[slot] =
            std::min(base->m_winCurrent[slot] + amount, base->m_winTarget[slot]);
        if (m_ui) {
            m_ui->showWinConditionAnim(slot);
        }
    }
    // A timed level is decided by its clock, never by its goals.
    if (base->Win_Condition_Finished() && base->m_loseLimit[LOSE_TIME] <= 0) {
        game_win();
    }
}

void GameLogic::Score_Add(int points) {
    m_score += points;
    Win_Condition_Add(WIN_SCORE, points);
}

void GameLogic::showScore(GEM_TYPE type, GEM_COLOR colour, int cell) {
    const int points = static_cast<int>(static_cast<float>(piecePoints(type)) * m_scoreMultiplier);
    Score_Add(points);
    if (m_ui) {
        m_ui->showScore(points, cell);
    }
}

void GameLogic::Combo() {
    if (m_state != STATE_PLAYING && m_state != STATE_PAUSED) {
        return;
    }
    m_combo += 1;
    if (m_combo < 2) {
        return;
    }
    const int bonus = static_cast<int>(static_cast<float>(m_combo * 30 - 30) * m_scoreMultiplier);
    if (m_ui) {
        char comboText[16];
        char bonusText[16];
        std::snprintf(comboText, sizeof comboText, "%d", m_combo - 1);
        std::snprintf(bonusText, sizeof bonusText, "%d", bonus);
        m_ui->setComboNum(comboText, bonusText);
    }
    Score_Add(bonus);
}

bool GameLogic::Lose_Condition_Finished() const {
    const GameBase* base = GameBase::getInstance();
    return (base->m_loseLimit[LOSE_TIME] > 0 && base->m_loseLeft[LOSE_TIME] <= 0) ||
           (base->m_loseLimit[LOSE_STEP] > 0 && base->m_loseLeft[LOSE_STEP] <= 0);
}

void GameLogic::Lose_Condition_Add(LOSE_CONDITION kind, float amount) {
    if (kind != LOSE_TIME && kind != LOSE_STEP) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    if (base->m_loseLeft[kind] > 0) {
        base->m_loseLeft[kind] = std::max(base->m_loseLeft[kind] - amount, 0.0f);
    }
    if (!Lose_Condition_Finished()) {
        return;
    }
    // When the clock runs out the score decides; a spent last move loses unless the board
    // still completes the goals while it settles.
    if (kind == LOSE_TIME && base->m_winCurrent[WIN_SCORE] >= base->m_winTarget[WIN_SCORE]) {
        game_win();
    } else {
        game_lose();
    }
}

void GameLogic::NextRound() {
    GameBase* base = GameBase::getInstance();
    // 1. The per-move steps of the obstacles run once more when the board is next idle.
    m_virusDone = false;
    m_dirtDestroyed = false;
    m_dirtDone = false;
    m_timeBombsDone = false;
    // 2. Tops placed during the last move are old news, except on spawners.
    for (const auto& block : base->m_blocks) {
        if (!block->isSpawner()) {
            block->m_topNewThisMove = false;
        }
    }
    m_shufflesThisMove = 0;
    // 3. One move spent.
    Lose_Condition_Add(LOSE_STEP, 1);
}

void GameLogic::game_win() {
    if (m_state != STATE_WON && m_state != STATE_ENDED) {
        m_state = STATE_WON;
    }
}

void GameLogic::game_lose() {
    if (m_state == STATE_PLAYING || m_state == STATE_PAUSED) {
        m_state = STATE_LOST;
    }
}
