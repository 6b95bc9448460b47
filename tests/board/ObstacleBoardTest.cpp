// Obstacles on a board: tops and floors whose last layer went, stones that take one layer per
// match, nests that grow back and hatch blockers, dirt that spreads once per move, viruses
// that wander, time bombs that count the moves, and gold collected on a magnet.

#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

const int kCentre = cell(4, 4);

int topCode(BLOCK_TOP_TYPE top, int layers) {
    return board::makeBlock(BOTTOM_NORMAL, 0, top, layers);
}

class ObstacleBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }

    // Cells whose top is `top`.
    std::set<int> cellsWithTop(BLOCK_TOP_TYPE top) const {
        std::set<int> cells;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (m_base->block(i)->getTopType() == top) {
                cells.insert(i);
            }
        }
        return cells;
    }

    std::set<int> cellsHolding(int gemCode) const {
        std::set<int> cells;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (code(i) == gemCode) {
                cells.insert(i);
            }
        }
        return cells;
    }

    // A move has been made and the board has come to rest: the once-per-move steps run (in
    // one frame, time bombs first).
    void moveAndRest() {
        m_logic->NextRound();
        for (int frames = 0; frames < 120 && !m_logic->m_timeBombsDone; ++frames) {
            frame();
        }
        ASSERT_TRUE(m_logic->m_timeBombsDone);
    }
};

std::set<int> neighbours(int at) {
    std::set<int> cells;
    for (DIRECTION_TYPE dir : {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN}) {
        cells.insert(board::neighbour(at, dir));
    }
    return cells;
}

// -- spent tops and floors

struct SpentCase {
    const char* name;
    int block; // the cell's code with its last layer gone
    int slot;  // goal counted, -1 none
    bool rechecked;
};

class SpentTest : public ObstacleBoardTest, public ::testing::WithParamInterface<SpentCase> {};

TEST_P(SpentTest, LayerGoneIsCountedAndRemoved) {
    const SpentCase& c = GetParam();
    m_base->m_winTarget.fill(5);
    m_base->block(kCentre)->setCode(c.block);
    m_base->gem(kCentre)->m_needCheck = false;
    m_logic->updateDestroyedBlock();
    EXPECT_EQ(m_base->block(kCentre)->getTopType(), TOP_NONE);
    EXPECT_EQ(m_base->block(kCentre)->getMidType(), MID_NONE);
    for (int slot = WIN_STONE; slot <= WIN_VIRUS; ++slot) {
        EXPECT_EQ(m_base->m_winCurrent[slot], slot == c.slot ? 1 : 0) << slot;
    }
    EXPECT_EQ(m_base->gem(kCentre)->m_needCheck, c.rechecked);
    EXPECT_EQ(m_logic->m_dirtDestroyed, board::blockTop(c.block) == TOP_DIRT);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, SpentTest,
    ::testing::Values(SpentCase{"Stone", topCode(TOP_STONE, 0), WIN_STONE, false},
                      SpentCase{"Dirt", topCode(TOP_DIRT, 0), -1, false},
                      SpentCase{"Lock", topCode(TOP_LOCK, 0), WIN_LOCK, true},
                      SpentCase{"Cover", topCode(TOP_COVER, 0), -1, true},
                      SpentCase{"Virus", topCode(TOP_VIRUS, 0), WIN_VIRUS, true},
                      SpentCase{"Floor", board::makeBlock(BOTTOM_NORMAL, 0, 0, 0, MID_FLOOR, 0),
                                WIN_FLOOR, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ObstacleBoardTest, StoneOfThreeLayersBreaksAtTheThirdMatchAndCountsOnce) {
    m_logic->m_state = STATE_PAUSED; // the emptied board must not be shuffled
    m_base->m_winTarget[WIN_STONE] = 5;
    const int stone = cell(4, 1);
    m_base->block(stone)->setCode(topCode(TOP_STONE, 3));
    for (int match = 1; match <= 3; ++match) {
        setGems({"", "", "", "", "", "111"});
        m_base->gem(cell(5, 2))->m_needCheck = true;
        m_logic->updateMatchColor();
        frame();
        EXPECT_EQ(m_base->block(stone)->getTopNum(), match < 3 ? 3 - match : 0) << match;
        EXPECT_EQ(m_base->block(stone)->getTopType(), match < 3 ? TOP_STONE : TOP_NONE) << match;
    }
    EXPECT_EQ(m_base->m_winCurrent[WIN_STONE], 1);
}

// -- nests

struct NestCase {
    const char* name;
    int plainGems; // plain gems on the board; every other piece is a time gem
    std::size_t blockers;
};

class NestTest : public ObstacleBoardTest, public ::testing::WithParamInterface<NestCase> {};

TEST_P(NestTest, NestGrowsBackAndHatchesUpToThreeBlockers) {
    const NestCase& c = GetParam();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        setGem(i, i < c.plainGems ? 1 + i % 2 : 51);
    }
    m_base->block(kCentre)->setCode(topCode(TOP_EGG_NEST, 0));
    setGem(kCentre, 0);
    m_logic->updateDestroyedBlock();
    EXPECT_EQ(m_base->block(kCentre)->getTopType(), TOP_EGG_NEST);
    EXPECT_EQ(m_base->block(kCentre)->getTopNum(), 3);
    const std::set<int> blockers = cellsHolding(107);
    EXPECT_EQ(blockers.size(), c.blockers);
    for (int i : blockers) {
        EXPECT_LT(i, c.plainGems) << "only plain gems become blockers";
    }
}

INSTANTIATE_TEST_SUITE_P(Hatches, NestTest,
                         ::testing::Values(NestCase{"ManyPlainGems", 20, 3},
                                           NestCase{"TwoPlainGems", 2, 2},
                                           NestCase{"NoPlainGem", 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- dirt

TEST_F(ObstacleBoardTest, DirtSpreadsToOneNeighbourOncePerMove) {
    m_base->block(kCentre)->setCode(topCode(TOP_DIRT, 1));
    setGem(kCentre, 0);
    moveAndRest();
    std::set<int> dirt = cellsWithTop(TOP_DIRT);
    ASSERT_EQ(dirt.size(), 2u);
    dirt.erase(kCentre);
    const int spread = *dirt.begin();
    EXPECT_EQ(neighbours(kCentre).count(spread), 1u);
    EXPECT_EQ(code(spread), 0);
    // Resting longer spreads nothing more; the next move spreads again.
    for (int frames = 0; frames < 30; ++frames) {
        frame();
    }
    EXPECT_EQ(cellsWithTop(TOP_DIRT).size(), 2u);
    moveAndRest();
    EXPECT_EQ(cellsWithTop(TOP_DIRT).size(), 3u);
}

TEST_F(ObstacleBoardTest, DirtDoesNotSpreadInAMoveThatBrokeDirt) {
    const int broken = cell(2, 2);
    for (int at : {kCentre, broken}) {
        m_base->block(at)->setCode(topCode(TOP_DIRT, 1));
        setGem(at, 0);
    }
    m_logic->NextRound();
    m_logic->Bomb(broken, -1, false);
    moveAndRest();
    EXPECT_EQ(cellsWithTop(TOP_DIRT), std::set<int>{kCentre});
    moveAndRest();
    EXPECT_EQ(cellsWithTop(TOP_DIRT).size(), 2u);
}

// -- viruses

struct VirusCase {
    const char* name;
    std::vector<std::string> blocks; // around the virus on the centre
    bool emptyAround;                // the neighbours hold no piece
    bool moves;
};

class VirusTest : public ObstacleBoardTest, public ::testing::WithParamInterface<VirusCase> {};

// Each seed gives the neighbours another order; the virus must find its way whatever it is.
TEST_P(VirusTest, VirusMovesOntoANeighbouringPieceWithoutATop) {
    const VirusCase& c = GetParam();
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        setBlocks(c.blocks);
        if (c.emptyAround) {
            setGems({});
            setGem(kCentre, 2);
        }
        m_base->block(kCentre)->setCode(topCode(TOP_VIRUS, 1));
        const int piece = code(kCentre);
        m_logic->NextRound();
        engine::seedRandom(seed);
        m_logic->updateVirus();
        ASSERT_TRUE(m_logic->m_virusDone);
        const std::set<int> virus = cellsWithTop(TOP_VIRUS);
        ASSERT_EQ(virus.size(), 1u);
        if (c.moves) {
            EXPECT_EQ(neighbours(kCentre).count(*virus.begin()), 1u) << seed;
            EXPECT_EQ(code(kCentre), piece);
            EXPECT_NE(code(*virus.begin()), 0) << seed;
        } else {
            EXPECT_EQ(*virus.begin(), kCentre) << seed;
        }
    }
}

// A virus that slides to its new cell holds the landing checks back; the board must not count
// as at rest (taking moves and showing hints) until it has arrived, or quick moves would never
// be checked for lines.
TEST_F(ObstacleBoardTest, TheBoardIsNotAtRestWhileAVirusSlides) {
    m_base->block(kCentre)->setCode(topCode(TOP_VIRUS, 1));
    m_base->block(kCentre)->drawTop();
    ASSERT_FALSE(m_base->block(kCentre)->getTopSprites().empty());
    m_logic->NextRound();
    engine::seedRandom(1);
    m_logic->updateVirus();
    const std::set<int> virus = cellsWithTop(TOP_VIRUS);
    ASSERT_EQ(virus.size(), 1u);
    const BlockObject* arrived = m_base->block(*virus.begin());
    ASSERT_TRUE(arrived->isTopMoving());
    EXPECT_FALSE(m_logic->isInCustomTime());
    int frames = 0;
    while (arrived->isTopMoving() && frames < 120) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(arrived->isTopMoving());
    EXPECT_LE(frames, 40);
}

// A top whose sprites go while it slides (redrawn or removed) still ends its slide in time.
TEST_F(ObstacleBoardTest, ASlideWhoseSpritesWentStillEnds) {
    BlockObject* block = m_base->block(kCentre);
    block->setCode(topCode(TOP_VIRUS, 1));
    block->drawTop();
    block->moveTop();
    ASSERT_TRUE(block->isTopMoving());
    for (const auto& sprite : block->getTopSprites()) {
        sprite->stopAllActions();
    }
    for (int frames = 0; frames < 60 && block->isTopMoving(); ++frames) {
        frame();
    }
    EXPECT_FALSE(block->isTopMoving());
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, VirusTest,
    ::testing::Values(VirusCase{"PiecesAround", {}, false, true},
                      VirusCase{
                          "TopsAround", {"", "", "", "....S", "...L.C", "....S"}, false, false},
                      VirusCase{"EmptyAround", {}, true, false},
                      VirusCase{"OneWayOut", {"", "", "", "....S", "...L.", "....S"}, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- time bombs

struct TimeBombCase {
    const char* name;
    int life;
    GAME_STATE after;
};

class TimeBombTest : public ObstacleBoardTest,
                     public ::testing::WithParamInterface<TimeBombCase> {};

TEST_P(TimeBombTest, EachMoveCostsATimeBombOneMoveAndTheLastLosesTheLevel) {
    const TimeBombCase& c = GetParam();
    setGem(kCentre, board::makeTimeBomb(c.life, 5));
    moveAndRest();
    EXPECT_EQ(code(kCentre), board::makeTimeBomb(c.life - 1, 5));
    EXPECT_EQ(m_logic->m_state, c.after);
}

INSTANTIATE_TEST_SUITE_P(Lives, TimeBombTest,
                         ::testing::Values(TimeBombCase{"TwoMovesLeft", 2, STATE_PLAYING},
                                           TimeBombCase{"LastMove", 1, STATE_LOST}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- gold

TEST_F(ObstacleBoardTest, GoldLandingOnAMagnetIsCollectedTheNextFrame) {
    setGems({});
    m_logic->m_state = STATE_PAUSED; // an empty board must not be shuffled
    m_base->m_winTarget[WIN_GOLD] = 2;
    const int magnet = cell(5, 4);
    m_base->block(magnet)->setCode(board::makeBlock(BOTTOM_MAGNET));
    setGem(cell(3, 4), 117);
    bool restedOnMagnet = false;
    for (int frames = 0; frames < 60 && !restedOnMagnet; ++frames) {
        frame();
        restedOnMagnet = code(magnet) == 117 && !m_base->gem(magnet)->m_moving;
    }
    ASSERT_TRUE(restedOnMagnet);
    frame();
    EXPECT_EQ(code(magnet), 0);
    EXPECT_EQ(code(magnet + BOARD_COLS), 0) << "collected before it could fall further";
    EXPECT_EQ(m_base->m_winCurrent[WIN_GOLD], 1);
}

} // namespace
