// Board rules on a full 9 x 10 board: one whole planning, one frame of a settling board, and
// the move test.

#include "bench/BenchScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"

#include <benchmark/benchmark.h>

namespace {

// A level of ordinary cells in six colours with its first deal shown, on a running scene so
// that the pieces' actions run and clean up like in play.
class Board {
public:
    Board() {
        m_scene = startBenchScene();

        StageInfo stage;
        stage.maxColorCount = 6;
        stage.star1Score = 1000;
        stage.star2Score = 3000;
        stage.star3Score = 6000;
        stage.loseConditions = {0, 20};
        stage.blocks.fill(board::makeBlock(BOTTOM_NORMAL));
        DataManager::getInstance()->stageRecord() = stage;

        GameBase::clearInstance();
        engine::seedRandom(1234);
        m_logic = new GameLogic(m_scene);
        m_logic->initStage();
        while (!m_logic->m_delayGemCreates.empty()) {
            m_logic->updateScaleInAndOutGems(1.0f);
        }
        m_base = GameBase::getInstance();
    }

    ~Board() {
        m_logic->release();
        endBenchScene();
    }

    // Diagonal stripes of the six colours: no line, and no swap makes one.
    void stripes() {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            m_base->gem(i)->newGem((board::rowOf(i) + board::colOf(i)) % 6 + 1);
        }
        m_logic->m_plan.fill(0);
    }

    // A line of three has just gone from row 6: the columns above it fall, and the three
    // pieces under the gap have just landed.
    void settling() {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            GemObject* gem = m_base->gem(i);
            const int row = board::rowOf(i);
            const int col = board::colOf(i);
            gem->newGem(row == 6 && col >= 3 && col <= 5 ? 0 : (row + col) % 6 + 1);
            gem->m_needCheck = row == 7 && col >= 3 && col <= 5;
            gem->m_noBounce = false;
        }
        engine::AutoreleasePool::getInstance()->drain();
    }

    GameLogic* logic() const { return m_logic; }

private:
    engine::Scene* m_scene = nullptr;
    GameLogic* m_logic = nullptr;
    GameBase* m_base = nullptr;
};

void BM_PlanWholeBoard(benchmark::State& state) {
    Board board;
    bool moves = true;
    for (auto _ : state) {
        moves = board.logic()->updata(false) && moves;
    }
    if (!moves) {
        state.SkipWithError("a planning found no move");
    }
}
BENCHMARK(BM_PlanWholeBoard)->Unit(benchmark::kMicrosecond);

void BM_SettlingFrame(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        state.PauseTiming();
        board.settling();
        state.ResumeTiming();
        board.logic()->updateGemsMove();
        board.logic()->updateMatchColor();
    }
}
BENCHMARK(BM_SettlingFrame)->Unit(benchmark::kMicrosecond);

// The first swap that makes a line ends the test; a dealt board is the usual case.
void BM_HasMatchColorDealt(benchmark::State& state) {
    Board board;
    bool found = true;
    for (auto _ : state) {
        found = board.logic()->hasMatchColor() && found;
    }
    if (!found) {
        state.SkipWithError("the dealt board offers no move");
    }
}
BENCHMARK(BM_HasMatchColorDealt)->Unit(benchmark::kMicrosecond);

// No swap makes a line: every pair of neighbours is tried.
void BM_HasMatchColorNoMove(benchmark::State& state) {
    Board board;
    board.stripes();
    bool found = false;
    for (auto _ : state) {
        found = board.logic()->hasMatchColor() || found;
    }
    if (found) {
        state.SkipWithError("the striped board offers a move");
    }
}
BENCHMARK(BM_HasMatchColorNoMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
