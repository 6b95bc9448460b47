// The planner on the live board: what it reads of the cells, the shuffle, and the dealing
// lists that show a new deal piece by piece.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <algorithm>

PlanBoard GameLogic::getPlanBoard() const {
    const GameBase* base = GameBase::getInstance();
    PlanBoard board;
    board.maxColorCount = m_maxColorCount;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const BlockObject* block = base->block(i);
        board.gems[i] = base->gem(i)->getCode();
        board.bottom[i] = block->getBottomType();
        board.top[i] = block->getTopType();
        board.fixedStart[i] = block->IsNewWithGem();
        board.matchable[i] = block->isMatchColor();
        board.canMoveIn[i] = block->canMoveIn();
        const int right = board::neighbour(i, DIR_RIGHT);
        const int down = board::neighbour(i, DIR_DOWN);
        board.swapRight[i] =
            right >= 0 && canGemMoveToBlock(i, right) && canGemMoveToBlock(right, i);
        board.swapDown[i] = down >= 0 && canGemMoveToBlock(i, down) && canGemMoveToBlock(down, i);
    }
    return board;
}

bool GameLogic::updata(bool keepMoves) {
    const PlanBoard board = getPlanBoard();
    return m_planner.updata(board, keepMoves);
}

bool GameLogic::updateData(int shape, bool keepMoves) {
    const PlanBoard board = getPlanBoard();
    return m_planner.updateData(board, shape, keepMoves);
}

bool GameLogic::hasMatchColor() {
    return m_planner.hasMatchColor(getPlanBoard());
}

bool GameLogic::matchColors(int index, const int* values) {
    const GameBase* base = GameBase::getInstance();
    MatchRules::CellFlags matchable{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        matchable[i] = base->block(i)->isMatchColor();
    }
    return MatchRules::lineAt(index, values, matchable);
}

void GameLogic::RefreshGems() {
    // 1. The hint stops.
    clearAllHelpAnim();

    // 2. A board that cannot be dealt with a move loses the level.
    if (!updata(false)) {
        game_lose();
        return;
    }

    // 3-4. Every re-planned piece scales out, row by row, and is made anew after the last.
    const DealSchedule schedule = scheduleDeal(m_plan);
    for (const DealStep& step : schedule.clears) {
        auto* record = new DelayGemClear(step.pos, step.delay);
        m_delayGemClears.emplace_back(record);
        record->release();
    }
    for (const DealStep& step : schedule.creates) {
        auto* record = new DelayGemCreate(step.pos, step.code, step.delay, -1);
        m_delayGemCreates.emplace_back(record);
        record->release();
    }
}

void GameLogic::updateScaleInAndOutGems(float dt) {
    GameBase* base = GameBase::getInstance();
    // Records leave the list before they act, so the lists stay consistent whatever the
    // pieces do.
    for (std::size_t k = 0; k < m_delayGemClears.size();) {
        DelayGemClear* record = m_delayGemClears[k].get();
        record->delay = std::max(record->delay - dt, 0.0f);
        if (record->delay > 0) {
            ++k;
            continue;
        }
        const int pos = record->pos;
        m_delayGemClears.erase(m_delayGemClears.begin() + static_cast<std::ptrdiff_t>(k));
        GemObject* gem = base->gem(pos);
        gem->ScaleOut();
        gem->clear();
    }
    for (std::size_t k = 0; k < m_delayGemCreates.size();) {
        DelayGemCreate* record = m_delayGemCreates[k].get();
        record->delay = std::max(record->delay - dt, 0.0f);
        if (record->delay > 0) {
            ++k;
            continue;
        }
        const int pos = record->pos;
        const int code = record->code;
        m_delayGemCreates.erase(m_delayGemCreates.begin() + static_cast<std::ptrdiff_t>(k));
        GemObject* gem = base->gem(pos);
        gem->newGem(code);
        gem->ScaleIn();
    }
}
