#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "game/board/BlockObject.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/SwapRules.h"
#include "game/progress/DataManager.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kLastLevel = 200;

// One tutorial step that points at a move: the piece on `cell` is to go to `target`.
struct MoveStep {
    int level = 0;
    int step = 0;
    int cell = 0;
    int direction = 0;
    int target = -1;    // -1 when the direction leads off the board or wraps to another row
    bool first = false; // no earlier step of the level asks for a move: the board is as dealt
};

// The cell a piece on `cell` reaches in `direction` (1 up, 2 down, 3 left, 4 right), or -1.
int neighbourIn(int cell, int direction) {
    static constexpr int kOffsets[] = {0, -BOARD_COLS, BOARD_COLS, -1, 1};
    const int target = cell + kOffsets[direction];
    return board::isCell(target) && SwapRules::areNeighbours(cell, target) ? target : -1;
}

// Every step of the built-in table that shows an arrow (a cell and a direction), in order.
std::vector<MoveStep> moveSteps() {
    std::vector<MoveStep> out;
    DataManager* data = DataManager::getInstance();
    for (int level = 1; level <= kLastLevel; ++level) {
        bool moved = false;
        for (int step = 0; step < data->getHelpCountByStage(level); ++step) {
            const HELP_INFO* info = data->getHelpInfo(step, level);
            if (!info || info->cell < 1 || info->moveDirection < 1 || info->moveDirection > 4) {
                continue;
            }
            MoveStep move;
            move.level = level;
            move.step = step;
            move.cell = info->cell;
            move.direction = info->moveDirection;
            move.target = neighbourIn(info->cell, info->moveDirection);
            move.first = !moved;
            moved = true;
            out.push_back(move);
        }
    }
    return out;
}

class TutorialLevels : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
    }

    // Lays out `level` as a fresh game would, dealing its pieces with `seed`.
    void play(int level, std::uint32_t seed) {
        if (m_logic) {
            m_logic->release();
            m_logic = nullptr;
        }
        GameBase::clearInstance();
        engine::seedRandom(seed);
        startLevel(level);
        dealAll();
    }
};

TEST_F(TutorialLevels, TheTableAsksForMoves) {
    const auto steps = moveSteps();
    // Levels 1, 2, 3 and 5 ask for two moves each; eight more levels ask for one.
    EXPECT_EQ(steps.size(), 16u);
    int firsts = 0;
    for (const MoveStep& move : steps) {
        firsts += move.first;
    }
    EXPECT_EQ(firsts, 12);
}

// Whatever has happened on the board before a step shows, the cells it points at let the move
// happen: both can hold a piece, the selected one can be picked up, and no rope, cover, lock,
// stone or door edge stands between them.
TEST_F(TutorialLevels, EveryStepPointsAtAMoveTheCellsAllow) {
    for (const MoveStep& move : moveSteps()) {
        SCOPED_TRACE(testing::Message()
                     << "level " << move.level << " step " << move.step << ": cell " << move.cell
                     << " direction " << move.direction);
        ASSERT_GE(move.target, 0) << "the move leads off the board";
        play(move.level, static_cast<std::uint32_t>(move.level));
        const GameBase* base = GameBase::getInstance();
        const BlockObject* from = base->block(move.cell);
        const BlockObject* to = base->block(move.target);
        // The piece on the step's cell can be selected (the touch test of the exchange).
        EXPECT_TRUE(from->canMoveIn() && from->canMoveOut()) << "the piece cannot be picked up";
        EXPECT_TRUE(to->canMoveIn() && to->canMoveOut()) << "the neighbour cannot move";
        // The edges crossed: out of `cell` into `target`, and back for the other piece.
        const auto edgeOfTarget =
            static_cast<ROPE_DIR>(SwapRules::enteringEdge(move.cell, move.target));
        const auto edgeOfCell =
            static_cast<ROPE_DIR>(SwapRules::enteringEdge(move.target, move.cell));
        EXPECT_TRUE(from->canMoveOutFromDir(edgeOfCell));
        EXPECT_TRUE(to->canMoveInFromDir(edgeOfTarget));
        EXPECT_TRUE(to->canMoveOutFromDir(edgeOfTarget));
        EXPECT_TRUE(from->canMoveInFromDir(edgeOfCell));
        // The rules engine's own test before it exchanges two pieces.
        EXPECT_TRUE(m_logic->canGemMoveToBlock(move.cell, move.target));
        EXPECT_TRUE(m_logic->canGemMoveToBlock(move.target, move.cell));
    }
}

// The first move a level's tutorial asks for is made on the board as dealt from the level
// file, so the file must give the pieces that make it a line, whatever the seed: the swap is
// accepted, the two pieces change places and a move is spent.
TEST_F(TutorialLevels, FirstMoveMakesALineOnTheDealtBoard) {
    int checked = 0;
    for (const MoveStep& move : moveSteps()) {
        if (!move.first || move.target < 0) {
            continue;
        }
        for (std::uint32_t seed : {static_cast<std::uint32_t>(move.level), 7u, 20260101u}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << move.level << " step " << move.step << " seed " << seed
                         << ": cell " << move.cell << " to " << move.target);
            play(move.level, seed);
            GameBase* base = GameBase::getInstance();
            const int codeA = base->gem(move.cell)->getCode();
            const int codeB = base->gem(move.target)->getCode();
            ASSERT_FALSE(base->gem(move.cell)->isEmpty());
            ASSERT_FALSE(base->gem(move.target)->isEmpty());
            // The rules engine's line test on the board after the swap.
            std::array<int, BOARD_CELLS> values{};
            for (int i = 0; i < BOARD_CELLS; ++i) {
                values[i] = base->gem(i)->getCode();
            }
            std::swap(values[move.cell], values[move.target]);
            EXPECT_TRUE(m_logic->matchColors(move.cell, values.data()) ||
                        m_logic->matchColors(move.target, values.data()))
                << "the swap makes no line";
            // And the exchange itself.
            const float movesLeft = base->m_loseLeft[LOSE_STEP];
            m_logic->exChangeGems(move.cell, move.target);
            EXPECT_EQ(base->gem(move.cell)->getCode(), codeB);
            EXPECT_EQ(base->gem(move.target)->getCode(), codeA);
            if (base->m_loseLimit[LOSE_STEP] > 0) {
                EXPECT_FLOAT_EQ(base->m_loseLeft[LOSE_STEP], movesLeft - 1) << "no move spent";
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12 * 3);
}

// A later step is shown only when its move makes a line on the board that the earlier moves
// and their refills left. The level files place its pieces where the first move's line, the
// pieces falling after it and the cascades of the random refill do not reach, so the step
// shows on (nearly) every deal: over these seeds it must show on each.
TEST_F(TutorialLevels, SecondMoveMakesALineAfterTheFirstHasSettled) {
    const auto steps = moveSteps();
    int checked = 0;
    for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
        const MoveStep& first = steps[k];
        const MoveStep& second = steps[k + 1];
        if (!first.first || second.level != first.level) {
            continue;
        }
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << first.level << " seed " << seed << ": "
                                            << first.cell << " to " << first.target << ", then "
                                            << second.cell << " to " << second.target);
            play(first.level, seed);
            m_logic->exChangeGems(first.cell, first.target);
            settle();
            if (!idle()) {
                ADD_FAILURE() << "the board did not settle";
                continue;
            }
            EXPECT_TRUE(m_logic->exchangeWouldBeTaken(second.cell, second.target))
                << "the second move makes no line";
        }
        ++checked;
    }
    // Levels 1, 2, 3 and 5.
    EXPECT_EQ(checked, 4);
}

} // namespace
