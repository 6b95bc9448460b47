// The hint (a possible move jumps after 5 s on a resting board; no move at all shuffles) and
// the tutorial guide (scripted steps shown once per player).

#include "engine/base/Log.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

void GameLogic::updateHelp() {
    // 1-2. A showing guide step or a running hint: only stop the hint when the board moves.
    if (m_guideActive) {
        return;
    }
    if (hasHelpAnim()) {
        if (!isInCustomTime()) {
            clearAllHelpAnim();
        }
        return;
    }
    // 3.
    if (m_state != STATE_PLAYING || !isInCustomTime()) {
        return;
    }
    // 4. The first exchange of neighbours, right before down, that makes a line. The colours
    // are read once: an exchange changes only its two cells, and a search that finds nothing
    // changes nothing.
    GameBase* base = GameBase::getInstance();
    MatchRules::CellCodes colours = matchableColours();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        GemObject* gem = base->gem(i);
        if (gem->isEmpty() || !base->block(i)->canMoveIn()) {
            continue;
        }
        const int col = board::colOf(i);
        const int row = board::rowOf(i);
        for (int other :
             {col < BOARD_COLS - 1 ? i + 1 : -1, row < BOARD_ROWS - 1 ? i + BOARD_COLS : -1}) {
            if (other < 0 || base->gem(other)->isEmpty() || !canGemMoveToBlock(i, other) ||
                !canGemMoveToBlock(other, i)) {
                continue;
            }
            GemObject* neighbour = base->gem(other);
            const int colourHere = colours[i];
            const int colourThere = colours[other];
            gem->exChangeWithGemObject(neighbour);
            colours[i] = matchableColour(i);
            colours[other] = matchableColour(other);
            auto searchFromCell = [&](int cell) {
                m_matchFinder.reset(colours);
                return searchFrom(cell, true);
            };
            const bool found = searchFromCell(i) || searchFromCell(other);
            gem->exChangeWithGemObject(neighbour);
            colours[i] = colourHere;
            colours[other] = colourThere;
            if (found) {
                return;
            }
        }
    }
    // 5. No plain move: shuffle (which loses the level when no board can be dealt). Shuffles
    // that keep dealing boards without a plain move lose the level too.
    if (++m_shufflesThisMove > kMaxShufflesPerMove) {
        engine::log("[GameLogic] no board with a move could be dealt; the level is lost");
        game_lose();
        return;
    }
    RefreshGems();
}

void GameLogic::updateGuide() {
    if (m_state == STATE_ENDED || m_guideActive) {
        return;
    }
    // The idle test first: it reads a few words, the step count walks the step table.
    if (isInCustomTime() &&
        m_guideIndex + 1 < DataManager::getInstance()->getHelpCountByStage(-1)) {
        nextGuide();
    }
}

void GameLogic::nextGuide() {
    DataManager* data = DataManager::getInstance();
    // 1-2. One step further; a step seen in an earlier play is passed over.
    ++m_guideIndex;
    if (m_guideIndex >= data->getHelpCountByStage(-1) || data->getIfHelpShowed(m_guideIndex, -1)) {
        return;
    }
    // 3-4.
    HELP_INFO* step = data->getHelpInfo(m_guideIndex, -1);
    if (!step) {
        return;
    }
    // A step whose move this board would refuse (the pieces that fell in since the level began
    // made no line there) is passed over and stays unseen, for a later play.
    const int target = step->targetCell();
    if (target != 0 && !exchangeWouldBeTaken(step->cell, target)) {
        engine::log(
            "[GameLogic] a tutorial step's move makes no line here; the step is passed over");
        return;
    }
    data->setIfHelpShowed(m_guideIndex, true, -1);
    // 5-7. Only the step's piece may move, and only onto its target.
    m_guideCell = step->cell;
    m_guideTarget = 0;
    if (m_ui) {
        m_guideTarget = m_ui->createGuide(step, [this] { answerGuideTip(); });
        m_ui->fadeInMask();
    }
    m_guideActive = true;
}

void GameLogic::answerGuideTip() {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::TipOk, 0});
    }
    if (!m_guideActive) {
        return;
    }
    if (m_ui) {
        m_ui->closeGuide();
    }
    m_guideActive = false;
}

void GameLogic::skipGuide() {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::SkipGuide, 0});
    }
    if (m_ui) {
        m_ui->closeGuide();
    }
    m_guideActive = false;
    DataManager* data = DataManager::getInstance();
    const int count = data->getHelpCountByStage(-1);
    while (m_guideIndex + 1 < count) {
        ++m_guideIndex;
        if (!data->getIfHelpShowed(m_guideIndex, -1)) {
            data->setIfHelpShowed(m_guideIndex, true, -1);
        }
    }
}
