// The player's exchange: touches to cells, selection, and what an exchange of two
// neighbouring pieces does.

#include "engine/scene/Node.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/Replay.h"
#include "game/board/SwapRules.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

#include <cstdlib>

namespace {

bool indicesAdjacent(int a, int b) {
    const int diff = std::abs(a - b);
    return diff == 1 || diff == BOARD_COLS;
}

void applyCombination(GemObject* a, GemObject* b, const SwapRules::Combination& combination) {
    a->setCode(combination.codeA);
    b->setCode(combination.codeB);
    // The combined blast goes off from the cells; no goal or score counts these two.
    if (combination.destroyA) {
        a->Bomb(0);
    }
    if (combination.destroyB) {
        b->Bomb(0);
    }
}

} // namespace

int GameLogic::getCellAtPoint(const engine::Vec2& point) const {
    const AutoSceneSize* size = AutoSceneSize::getInstance();
    SwapRules::TouchFrame frame;
    frame.shift = {size->boardAreaCenter.x, size->screenCenter.y};
    frame.origin = DataManager::getInstance()->boardOrigin;
    frame.cellSize = size->cellSize;
    return SwapRules::cellAtPoint(point, frame);
}

bool GameLogic::mTouchBegan(const engine::Vec2& point) {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::TouchDown, getCellAtPoint(point)});
    }
    // 1. Input waits for a playing level with an armed hint, unless a guide step asks for it.
    if (!m_guideActive && (m_state != STATE_PLAYING || !hasHelpAnim())) {
        return false;
    }
    // 2. The cell under the touch.
    const int cell = getCellAtPoint(point);
    if (cell < 0) {
        return false;
    }
    // 3. While a tool waits for its target the touch belongs to the tool, not to a selection.
    if (m_selectedTool >= 0) {
        UseTool(m_selectedTool, cell);
        return false;
    }
    // 4. A piece that may move: exchange with the selected neighbour, or select it.
    const GameBase* base = GameBase::getInstance();
    const BlockObject* block = base->block(cell);
    if (!block->canMoveOut() || !block->canMoveIn()) {
        return false;
    }
    if (base->gem(cell)->isEmpty()) {
        unSelectGem();
        return false;
    }
    if (m_selected >= 0 && m_selected != cell && indicesAdjacent(m_selected, cell)) {
        exChangeGems(m_selected, cell);
        unSelectGem();
        return false;
    }
    if (!m_guideActive || cell == m_guideCell) {
        selectGem(cell);
        return true;
    }
    return false;
}

void GameLogic::mTouchMoved(const engine::Vec2& point) {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::TouchMove, getCellAtPoint(point)});
    }
    if (m_selected < 0) {
        return;
    }
    const int cell = getCellAtPoint(point);
    if (cell < 0 || cell == m_selected) {
        return;
    }
    if (m_guideActive) {
        if (cell != m_guideTarget) {
            return;
        }
        if (m_ui) {
            m_ui->closeGuide();
        }
        m_guideActive = false;
    }
    exChangeGems(m_selected, cell);
    unSelectGem();
}

void GameLogic::mTouchEnded(const engine::Vec2& point) {
    // Nothing happens on a lifted finger; the replay keeps it for completeness.
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::TouchUp, getCellAtPoint(point)});
    }
}

void GameLogic::selectGem(int cell) {
    unSelectGem();
    m_selected = cell;
}

void GameLogic::unSelectGem() {
    m_selected = -1;
}

bool GameLogic::canGemMoveToBlock(int from, int to) const {
    if (!board::isCell(from) || !board::isCell(to)) {
        return false;
    }
    const GameBase* base = GameBase::getInstance();
    if (!base->block(from)->canMoveOut()) {
        return false;
    }
    // A rope lies on both cells it separates; the edge the piece enters by decides.
    const int edge = SwapRules::enteringEdge(from, to);
    return edge != 0 && base->block(to)->canMoveInFromDir(static_cast<ROPE_DIR>(edge));
}

void GameLogic::exChangeGems(int a, int b) {
    GameBase* base = GameBase::getInstance();
    if (!board::isCell(a) || !board::isCell(b)) {
        return;
    }
    GemObject* gemA = base->gem(a);
    GemObject* gemB = base->gem(b);
    // 1. Two pieces that can pass each other.
    if (!piecesCanPass(a, b)) {
        return;
    }
    // 2. A colour bomb goes off in place; the move counts, the combo runs on.
    if (checkExchangeMagicGem(a, b)) {
        NextRound();
        clearAllHelpAnim();
        return;
    }
    if (checkExchange(a, b)) {
        // 3. Accepted: the pieces change cells and are checked when they land.
        NextRound();
        clearAllHelpAnim();
        m_combo = 0;
        gemA->exChangeWithGemObject(gemB);
        gemA->Move(0.06f);
        gemB->Move(0.06f);
    } else {
        // 4. Refused: out and back, no move spent.
        clearAllHelpAnim();
        gemA->MoveGoAndBack(b);
        gemB->MoveGoAndBack(a);
    }
    // 5. The next landing of both plays no bounce.
    gemA->m_noBounce = true;
    gemB->m_noBounce = true;
}

bool GameLogic::piecesCanPass(int a, int b) const {
    const GameBase* base = GameBase::getInstance();
    return !base->gem(a)->isEmpty() && !base->gem(b)->isEmpty() && canGemMoveToBlock(a, b) &&
           canGemMoveToBlock(b, a);
}

bool GameLogic::exchangeMakesLine(int a, int b) {
    const GameBase* base = GameBase::getInstance();
    std::array<int, BOARD_CELLS> values{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        values[i] = base->gem(i)->getCode();
    }
    std::swap(values[a], values[b]);
    return matchColors(a, values.data()) || matchColors(b, values.data());
}

bool GameLogic::exchangeWouldBeTaken(int a, int b) {
    if (!board::isCell(a) || !board::isCell(b) || !piecesCanPass(a, b)) {
        return false;
    }
    const GameBase* base = GameBase::getInstance();
    const int codeA = base->gem(a)->getCode();
    const int codeB = base->gem(b)->getCode();
    return SwapRules::magicPair(codeA, codeB) || SwapRules::specialPair(codeA, codeB) ||
           exchangeMakesLine(a, b);
}

bool GameLogic::checkExchange(int a, int b) {
    return checkExchangeSpecialGem(a, b) || exchangeMakesLine(a, b);
}

bool GameLogic::checkExchangeSpecialGem(int a, int b) {
    GameBase* base = GameBase::getInstance();
    const auto combination =
        SwapRules::specialPair(base->gem(a)->getCode(), base->gem(b)->getCode());
    if (!combination) {
        return false;
    }
    applyCombination(base->gem(a), base->gem(b), *combination);
    return true;
}

bool GameLogic::checkExchangeMagicGem(int a, int b) {
    GameBase* base = GameBase::getInstance();
    const auto combination = SwapRules::magicPair(base->gem(a)->getCode(), base->gem(b)->getCode());
    if (!combination) {
        return false;
    }
    applyCombination(base->gem(a), base->gem(b), *combination);
    return true;
}

bool GameLogic::hasHelpAnim() const {
    if (m_helpAnimsAtClear == GemObject::helpAnimsShown()) {
        return false;
    }
    // The hint's hop carries the tag after the jump's own.
    for (const auto& gem : GameBase::getInstance()->m_gems) {
        if (gem->getSprite() && gem->getSprite()->getActionByTag(GemObject::kHelpAnimTag + 1)) {
            return true;
        }
    }
    return false;
}

void GameLogic::clearAllHelpAnim() {
    for (const auto& gem : GameBase::getInstance()->m_gems) {
        gem->clearHelpAnim();
    }
    m_helpAnimsAtClear = GemObject::helpAnimsShown();
}
