// The board's bit masks against the flags and codes they mirror: a masked value on its own,
// and every mask compared with the 90 pieces and cells after every frame of the golden plays
// (falls, blasts, tools, a timed level, the end sequences), where a flag written past its mask
// or bound to the wrong cell would show.

#include "game/board/BoardMasks.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "tests/replay/ReplayBot.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using board::cellBit;
using board::CellBits;

// Cell 70 lies beyond the first 64 bits and cell 3 within them, so both halves of the mask are
// written. The comparisons take the whole mask, not one bit, so a write that sets a stray bit
// elsewhere fails too.
TEST(MaskedValueTest, BitFollowsWritesCopiesTakeTheValueOnlyAndUnbindingStops) {
    CellBits mask = 0;
    board::MaskedFlag flag;
    flag.bind(&mask, 70);
    EXPECT_EQ(mask, 0);
    flag = true;
    EXPECT_EQ(mask, cellBit(70));

    board::MaskedFlag copy = flag; // not bound: writing it leaves the mask alone
    copy = false;
    EXPECT_EQ(mask, cellBit(70));
    // Assigning takes the copy's false but keeps the flag's own binding, so bit 70 goes out. If
    // the binding were copied as well, the flag would end up unbound and the bit would stay set.
    flag = copy;
    EXPECT_EQ(mask, 0);

    // A negative delay means nothing is pending, so binding it sets no bit.
    board::MaskedDelay delay = -1.0f;
    delay.bind(&mask, 3);
    EXPECT_EQ(mask, 0);
    delay = 0.0f; // due now still counts as pending
    EXPECT_EQ(mask, cellBit(3));
    // Unbinding leaves the bit as it was: the -1 written afterwards no longer reaches the mask and
    // bit 3 stays set. Whoever unbinds a set value must clear the mask separately if the bit has
    // to go.
    delay.bind(nullptr, 3);
    delay = -1.0f;
    EXPECT_EQ(mask, cellBit(3));
}

TEST(MaskedValueTest, NextCellFindsTheLowestCellAtOrAfterAStartAcrossBothWords) {
    // The cells sit on the edges where a search in two words can slip: the first and last bit of
    // the low word, the first bit of the high word, and the last cell of the board.
    const CellBits cells = cellBit(0) | cellBit(63) | cellBit(64) | cellBit(BOARD_CELLS - 1);
    EXPECT_EQ(board::nextCell(cells, 0), 0);
    EXPECT_EQ(board::nextCell(cells, 1), 63);
    EXPECT_EQ(board::nextCell(cells, 64), 64);
    EXPECT_EQ(board::nextCell(cells, 65), BOARD_CELLS - 1);
    // A start one past the last cell is allowed and finds nothing, so a loop that goes on from the
    // found cell + 1 needs no bounds check of its own.
    EXPECT_EQ(board::nextCell(cells, BOARD_CELLS), -1);
    EXPECT_EQ(board::nextCell(0, 0), -1);
}

// Every mask as the pieces and cells say it should be; empty when they agree.
std::string disagreements(const GameBase& base) {
    const board::BoardMasks& masks = base.masks();
    const moves::MoveFinder& finder = base.moveFinder();
    std::ostringstream out;
    auto expect = [&out](const char* name, CellBits mask, int cell, bool flag) {
        // On a mismatch the mask holds the opposite of the flag, so !flag prints what the mask
        // says. A set moving bit over a resting piece 12 gives "moving of cell 12 says 1; ".
        if (((mask & cellBit(cell)) != 0) != flag) {
            out << name << " of cell " << cell << " says " << !flag << "; ";
        }
    };
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base.gem(i);
        const BlockObject* block = base.block(i);
        expect("moving", masks.moving, i, gem->m_moving);
        expect("busy", masks.busy, i, gem->m_busy);
        expect("bee target", masks.beeTarget, i, gem->m_beeTarget);
        expect("just created", masks.justCreated, i, gem->m_justCreated);
        expect("to check", masks.needCheck, i, gem->m_needCheck);
        expect("pending detonation", masks.preBomb, i, gem->hasPreBomb());
        expect("holding", masks.holding, i, block->isHolding());
        expect("sliding top", masks.topMoving, i, block->isTopMoving());
        expect("top arrived", masks.topMovedNow, i, block->m_topMovedNow);
        expect("top protected", masks.topProtectedNow, i, block->m_topProtectedNow);
        expect("occupied", finder.occupied(), i, !gem->isEmpty());
        expect("door entrance", finder.doorEntrances(), i,
               block->getBottomType() == BOTTOM_DOOR_IN);
        expect("magnet", finder.magnets(), i, block->getBottomType() == BOTTOM_MAGNET);
        expect("spawner", finder.spawners(), i, block->isSpawner());
        // One bit covers both layers: it is due as soon as either the top or the middle layer
        // still has a type but a count of 0, whatever the other layer holds.
        expect("spent layer", finder.spentLayers(), i,
               (block->getTopType() != TOP_NONE && block->getTopNum() == 0) ||
                   (block->getMidType() != MID_NONE && block->getMidNum() == 0));
    }
    return out.str();
}

class BoardMasksInPlayTest : public testing_support::SceneFixture,
                             public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ReplayBot::prepareHeadless();
        engine::FileUtils::getInstance()->setResourceRoot(M3_TEST_DATA_DIR "/levels");
    }
};

TEST_P(BoardMasksInPlayTest, EveryMaskAgreesWithThePiecesAndCellsAfterEveryFrame) {
    std::ifstream file(std::string(M3_TEST_DATA_DIR "/replays/") + GetParam() + ".replay");
    std::stringstream text;
    text << file.rdbuf();
    const ReplayReadResult read = readReplay(text.str());
    ASSERT_TRUE(read.ok) << read.error;

    ReplayPlayer player;
    ASSERT_TRUE(player.start(read.replay, scene()));
    const GameBase& base = *GameBase::getInstance();
    // Checked before the first step, so that a mask left wrong by the set-up is not blamed on
    // frame 1.
    ASSERT_EQ(disagreements(base), "") << "after set-up";
    int frames = 0;
    while (player.step()) {
        ++frames;
        const std::string wrong = disagreements(base);
        // Stopping at the first disagreement names the frame that caused it; later frames would
        // mostly repeat it.
        ASSERT_EQ(wrong, "") << "after frame " << frames;
    }
    // Guards against a replay that stops almost at once, which would let the loop pass with hardly
    // anything compared.
    EXPECT_GT(frames, 100);
    GameBase::clearInstance();
}

INSTANTIATE_TEST_SUITE_P(GoldenPlays, BoardMasksInPlayTest,
                         testing::Values("m901_seed1", "m902_seed7_tools", "m904_seed3_timed",
                                         "m920_seed5_continue"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

} // namespace
