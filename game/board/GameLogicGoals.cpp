// The bonus after a win (moves left become line gems and points) and the per-frame clock and
// counters of the HUD.

#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// "mm:ss" for a time limit, the whole moves left for a move limit, empty for neither.
void appendNumber(std::string& text, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// "0M:SS" below ten minutes, else "M:SS"; the moves left as a number. Built without printf:
// it runs every frame.
std::string counterText(const GameBase* base) {
    std::string text;
    if (base->m_loseLimit[LOSE_TIME] > 0) {
        const int s = static_cast<int>(base->m_loseLeft[LOSE_TIME]);
        const int minutes = s / 60;
        const int seconds = s % 60;
        if (s <= 599) {
            text += '0';
        }
        appendNumber(text, minutes);
        text += seconds < 10 ? ":0" : ":";
        appendNumber(text, seconds);
    } else if (base->m_loseLimit[LOSE_STEP] > 0) {
        appendNumber(text, static_cast<int>(base->m_loseLeft[LOSE_STEP]));
    }
    return text;
}

} // namespace

bool GameLogic::CostAllStep() {
    GameBase* base = GameBase::getInstance();
    // 1. Plain gems on cells that can hold a piece and allow matching, in index order.
    std::array<int, BOARD_CELLS> cells{};
    int count = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const BlockObject* block = base->block(i);
        const GemObject* gem = base->gem(i);
        if (block->canMoveIn() && block->isMatchColor() && !gem->isEmpty() &&
            gem->getType() == GEM_NORMAL) {
            cells[static_cast<std::size_t>(count++)] = i;
        }
    }
    // 2. The HUD's flights turn some of them into line gems that go off.
    const int movesLeft = static_cast<int>(base->m_loseLeft[LOSE_STEP]);
    if (m_ui) {
        m_ui->showCostStepFlyNode(cells.data(), count, movesLeft);
    }
    // 3-6. One timer per converted move.
    const int n = std::min(count, movesLeft);
    if (n < 1) {
        return false;
    }
    if (m_ui) {
        m_ui->bonusTimeEffect();
    }
    for (int k = 0; k < n; ++k) {
        m_bonusTimers.push_back(static_cast<float>(k) * 0.25f + 1.3f + 0.25f);
    }
    return true;
}

void GameLogic::updateDelayCostStep(float dt) {
    GameBase* base = GameBase::getInstance();
    for (std::size_t k = 0; k < m_bonusTimers.size();) {
        float& timer = m_bonusTimers[k];
        timer = std::max(timer - dt, 0.0f);
        if (timer > 0) {
            ++k;
            continue;
        }
        TQAudioManager::getInstance()->playEffect("gem_move.mp3");
        base->m_loseLeft[LOSE_STEP] = std::max(base->m_loseLeft[LOSE_STEP] - 1, 0.0f);
        m_bonusTimers.erase(m_bonusTimers.begin() + static_cast<std::ptrdiff_t>(k));
        const int points = static_cast<int>(1000 * m_scoreMultiplier);
        Score_Add(points);
        if (m_ui) {
            m_ui->showScore(points, -1);
        }
    }
}

void GameLogic::updateConditions(float dt) {
    GameBase* base = GameBase::getInstance();
    // The clock stands still while a window is open or a tool waits for its target.
    if (m_state == STATE_PLAYING && m_selectedTool < 0 &&
        !TQWindowsManager::getInstance()->hasWindowsShowed()) {
        Lose_Condition_Add(LOSE_TIME, dt);
    }
    if (!m_ui) {
        return;
    }
    const int percent = m_barMax > 0 && m_score <= m_barMax ? m_score * 100 / m_barMax : 100;
    int stars = 0;
    for (int score : {m_star1Score, m_star2Score, m_star3Score}) {
        stars += m_score >= score ? 1 : 0;
    }
    m_ui->refreshConditions(counterText(base), m_score, percent, stars);
}
