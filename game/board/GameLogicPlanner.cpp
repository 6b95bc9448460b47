// The planner on the live board: what it reads of the cells, the shuffle, and the dealing
// lists that show a new deal piece by piece.

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <algorithm>

namespace {

// What the planner asks of one cell. The answers depend only on the block code.
struct CellAnswers : moves::CellAnswers {
    int code = -1;
};

moves::CellAnswers askMoves(const BlockObject* block) {
    moves::CellAnswers answers;
    answers.matchable = block->isMatchColor();
    answers.canMoveIn = block->canMoveIn();
    answers.out = block->canMoveOut();
    answers.inLeft = block->canMoveInFromDir(ROPE_LEFT);
    answers.inRight = block->canMoveInFromDir(ROPE_RIGHT);
    answers.inTop = block->canMoveInFromDir(ROPE_UP);
    answers.inBottom = block->canMoveInFromDir(ROPE_DOWN);
    return answers;
}

CellAnswers ask(const BlockObject* block) {
    CellAnswers answers;
    static_cast<moves::CellAnswers&>(answers) = askMoves(block);
    answers.code = block->getCode();
    return answers;
}

} // namespace

PlanBoard GameLogic::getPlanBoard() const {
    const GameBase* base = GameBase::getInstance();
    PlanBoard board;
    board.maxColorCount = m_maxColorCount;
    // A board has few distinct block codes: each is asked once.
    std::array<CellAnswers, 16> known;
    std::size_t knownCount = 0;
    std::array<CellAnswers, BOARD_CELLS> cells;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const BlockObject* block = base->block(i);
        const int code = block->getCode();
        std::size_t k = 0;
        while (k < knownCount && known[k].code != code) {
            ++k;
        }
        if (k < knownCount) {
            cells[i] = known[k];
        } else {
            cells[i] = ask(block);
            if (knownCount < known.size()) {
                known[knownCount++] = cells[i];
            }
        }
        board.gems[i] = base->gem(i)->getCode();
        board.bottom[i] = block->getBottomType();
        board.top[i] = block->getTopType();
        board.fixedStart[i] = block->IsNewWithGem();
        board.matchable[i] = cells[i].matchable;
        board.canMoveIn[i] = cells[i].canMoveIn;
    }
    // A swap needs the passage both ways (canGemMoveToBlock there and back).
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const CellAnswers& here = cells[i];
        if (board::colOf(i) < BOARD_COLS - 1) {
            const CellAnswers& right = cells[i + 1];
            board.swapRight[i] = here.out && right.inLeft && right.out && here.inRight;
        }
        if (i + BOARD_COLS < BOARD_CELLS) {
            const CellAnswers& down = cells[i + BOARD_COLS];
            board.swapDown[i] = here.out && down.inTop && down.out && here.inBottom;
        }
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
    // The board's finder follows every piece; cells changed since the last test are asked.
    GameBase* base = GameBase::getInstance();
    moves::MoveFinder& finder = base->moveFinder();
    finder.askChangedCells([base](int cell) { return askMoves(base->block(cell)); });
    return finder.hasMove(m_plan);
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
        m_delayGemClears.push_back(engine::make_ref<DelayGemClear>(step.pos, step.delay));
    }
    for (const DealStep& step : schedule.creates) {
        m_delayGemCreates.push_back(
            engine::make_ref<DelayGemCreate>(step.pos, step.code, step.delay, -1));
    }
}

void GameLogic::updateScaleInAndOutGems(float dt) {
    GameBase* base = GameBase::getInstance();
    takeDueRecords(m_delayGemClears, dt, [&](const DelayGemClear& record) {
        GemObject* gem = base->gem(record.pos);
        gem->ScaleOut();
        gem->clear();
    });
    takeDueRecords(m_delayGemCreates, dt, [&](const DelayGemCreate& record) {
        GemObject* gem = base->gem(record.pos);
        gem->newGem(record.code);
        gem->ScaleIn();
    });
}
