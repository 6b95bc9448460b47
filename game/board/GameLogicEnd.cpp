// How a level ends: the bonus phase and result of a win, the continue offer or the result of a
// loss, and the two answers of the offer.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/Replay.h"
#include "game/screens/GameUI.h"

namespace {

// The level ran out of its own limit (rather than losing to a time bomb or a failed deal).
bool limitRanOut(const GameBase* base) {
    return (base->m_loseLimit[LOSE_TIME] > 0 && base->m_loseLeft[LOSE_TIME] <= 0) ||
           (base->m_loseLimit[LOSE_STEP] > 0 && base->m_loseLeft[LOSE_STEP] <= 0);
}

bool hasPlainGem(const GameBase* base) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base->gem(i);
        if (!gem->isEmpty() && gem->getType() == GEM_NORMAL) {
            return true;
        }
    }
    return false;
}

} // namespace

void GameLogic::updateGameOver() {
    if ((m_state != STATE_WON && m_state != STATE_LOST) || !isInCustomTime()) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    if (m_state == STATE_LOST) {
        if (limitRanOut(base)) {
            showGameEndBuy();
        } else {
            showLoseResult();
        }
        return;
    }
    // A won level: one step per idle frame, the first that applies.
    if (ClearAllSpecialBomb()) {
        return;
    }
    if (base->m_loseLeft[LOSE_STEP] >= 1 && hasPlainGem(base) && CostAllStep()) {
        return;
    }
    if (!m_winAnimShown) {
        showGameWinAnim();
        return;
    }
    if (m_ui && !m_ui->isLevelOver()) {
        m_ui->gameEndAction();
        return;
    }
    GameWin(m_score);
}

void GameLogic::showGameWinAnim() {
    m_winAnimShown = true;
    GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        GemObject* gem = base->gem(i);
        if (!gem->isEmpty() && base->block(i)->isMatchColor()) {
            gem->showGameWinAnim(0.4f + 0.1f * static_cast<float>(board::colOf(i)));
        }
    }
}

void GameLogic::GameWin(int score) {
    m_state = STATE_ENDED;
    m_levelWon = true;
    if (m_ui) {
        m_ui->showGameWin(score);
    }
}

void GameLogic::showGameEndBuy() {
    // Opened once; the level waits in STATE_LOST until the offer is answered.
    if (m_endOfferOpen) {
        return;
    }
    m_endOfferOpen = true;
    if (m_ui) {
        m_ui->showGameEndBuy([this] { onGameEndLose(); }, [this] { onGameEndContiue(); });
    }
}

void GameLogic::onGameEndContiue() {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::Continue, 0});
    }
    // Only an open offer is answered, and only once.
    if (!m_endOfferOpen) {
        return;
    }
    m_endOfferOpen = false;
    GameBase* base = GameBase::getInstance();
    if (base->m_loseLimit[LOSE_TIME] > 0) {
        base->m_loseLeft[LOSE_TIME] += 10;
    } else {
        base->m_loseLeft[LOSE_STEP] += 5;
    }
    m_state = STATE_PLAYING;
}

void GameLogic::onGameEndLose() {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::GiveUp, 0});
    }
    if (!m_endOfferOpen) {
        return;
    }
    m_endOfferOpen = false;
    showLoseResult();
}

void GameLogic::showLoseResult() {
    m_state = STATE_ENDED;
    if (m_ui) {
        m_ui->gameEndAction();
        m_ui->showGameLose(m_score);
    }
}
