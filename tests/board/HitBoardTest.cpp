// The rules engine's hit on a cell (`GameLogic::Bomb`): what each kind of piece scores and
// leaves behind, the floor under it, the splash on its neighbours, and a hit with a delay.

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

class HitBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }
};

// -- points per destroyed kind

struct PointsCase {
    const char* name;
    int code;
    int points;
};

class PointsTest : public HitBoardTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsTest, DestroyedPieceScoresByItsKind) {
    setGem(kCentre, GetParam().code);
    m_logic->Bomb(kCentre, -1, true);
    EXPECT_EQ(m_logic->m_score, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PointsTest,
    ::testing::Values(
        PointsCase{"Plain", 3, 10}, PointsCase{"TimeGem", 53, 10}, PointsCase{"Mystery", 63, 10},
        PointsCase{"Egg", 83, 10}, PointsCase{"SpentTimeBomb", 3003, 10},
        PointsCase{"TimeBombWithMovesLeft", 3053, 0}, PointsCase{"Chameleon", 93, 0},
        PointsCase{"Plain19", 193, 0}, PointsCase{"Blocker", 107, 15},
        PointsCase{"ColumnGem", 13, 150}, PointsCase{"RowGem", 23, 150},
        PointsCase{"AreaGem", 33, 150}, PointsCase{"Bee", 73, 150},
        PointsCase{"ColourBomb", 47, 200}, PointsCase{"LineAndLine", 123, 200},
        PointsCase{"LineAndArea", 133, 250}, PointsCase{"AreaAndArea", 143, 300},
        PointsCase{"ColourBombAndPlain", 153, 200}, PointsCase{"ColourBombAndLine", 163, 200},
        PointsCase{"ColourBombAndArea", 173, 200}, PointsCase{"ColourBombAndColourBomb", 183, 200}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Gold is never destroyed by a hit; its 200 points are those of the kind's score.
TEST_F(HitBoardTest, GoldSurvivesAHitAndItsKindScoresTwoHundred) {
    setGem(kCentre, 117);
    m_logic->Bomb(kCentre, -1, false);
    EXPECT_EQ(code(kCentre), 117);
    EXPECT_EQ(m_logic->m_score, 0);
    m_logic->showScore(GEM_GOLD, GEM_COLOR_NONE, kCentre);
    EXPECT_EQ(m_logic->m_score, 200);
}

TEST_F(HitBoardTest, TimeGemAddsFiveSecondsToATimedLevel) {
    m_base->m_loseLimit[LOSE_TIME] = 60;
    m_base->m_loseLeft[LOSE_TIME] = 30;
    setGem(kCentre, 52);
    m_logic->Bomb(kCentre, -1, false);
    EXPECT_FLOAT_EQ(m_base->m_loseLeft[LOSE_TIME], 35);
}

TEST_F(HitBoardTest, HitWithDelayZeroWaitsForThePendingPass) {
    setGem(kCentre, 3);
    m_logic->Bomb(kCentre, 0, false);
    EXPECT_EQ(code(kCentre), 3);
    EXPECT_FLOAT_EQ(m_base->gem(kCentre)->getPreBomb(), 0);
    m_logic->updatePreBomb(testing_support::FRAME_DT);
    EXPECT_EQ(code(kCentre), 0);
    EXPECT_EQ(m_logic->m_score, 10);
}

// -- the floor under the piece and the splash on its neighbours

struct AftermathCase {
    const char* name;
    int code;
    bool takesFloorAndSplashes;
};

class AftermathTest : public HitBoardTest, public ::testing::WithParamInterface<AftermathCase> {};

TEST_P(AftermathTest, FloorAndNeighboursOnlyForPiecesThatDoNotEndTheHit) {
    const AftermathCase& c = GetParam();
    m_base->block(kCentre)->setCode(board::makeBlock(BOTTOM_NORMAL, 0, 0, 0, MID_FLOOR, 2));
    m_base->block(kCentre - BOARD_COLS)->setCode(board::makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 2));
    setGem(kCentre - BOARD_COLS, 0);
    setGem(kCentre + 1, 107);
    setGem(kCentre, c.code);
    m_logic->Bomb(kCentre, -1, false);
    EXPECT_EQ(m_base->block(kCentre)->getMidNum(), c.takesFloorAndSplashes ? 1 : 2);
    EXPECT_EQ(m_base->block(kCentre - BOARD_COLS)->getTopNum(), c.takesFloorAndSplashes ? 1 : 2);
    EXPECT_EQ(code(kCentre + 1), c.takesFloorAndSplashes ? 0 : 107);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AftermathTest,
                         ::testing::Values(AftermathCase{"Plain", 3, true},
                                           AftermathCase{"Bee", 73, true},
                                           AftermathCase{"Egg", 83, false},
                                           AftermathCase{"Blocker", 107, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct SplashCase {
    const char* name;
    BLOCK_TOP_TYPE top;
    int layers;
    int layersAfter;
};

class SplashTest : public HitBoardTest, public ::testing::WithParamInterface<SplashCase> {};

// A match of three in row 5 with the top above its middle piece.
TEST_P(SplashTest, MatchBesideATopHitsItOnce) {
    const SplashCase& c = GetParam();
    setGems({"", "", "", "", ".2", "111"});
    const int above = cell(4, 1);
    m_base->block(above)->setCode(board::makeBlock(BOTTOM_NORMAL, 0, c.top, c.layers));
    m_base->gem(cell(5, 2))->m_needCheck = true;
    m_logic->updateMatchColor();
    EXPECT_EQ(code(cell(5, 1)), 0);
    EXPECT_EQ(m_base->block(above)->getTopNum(), c.layersAfter);
}

INSTANTIATE_TEST_SUITE_P(Tops, SplashTest,
                         ::testing::Values(SplashCase{"Stone", TOP_STONE, 3, 2},
                                           SplashCase{"Dirt", TOP_DIRT, 1, 0},
                                           SplashCase{"Cover", TOP_COVER, 1, 0},
                                           SplashCase{"Virus", TOP_VIRUS, 1, 0},
                                           SplashCase{"Nest", TOP_EGG_NEST, 3, 2},
                                           // Locks break only when their own piece is hit.
                                           SplashCase{"Lock", TOP_LOCK, 1, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HitBoardTest, MatchBesideABlockerBreaksIt) {
    setGems({"", "", "", "", "", "111"});
    setGem(cell(4, 1), 107);
    m_base->gem(cell(5, 2))->m_needCheck = true;
    m_logic->updateMatchColor();
    EXPECT_EQ(code(cell(4, 1)), 0);
    EXPECT_EQ(m_logic->m_score, 3 * 10 + 15);
}

// -- eggs

// A seed whose first draw of random(0, 5) is `draw`, so that the egg hatches as asked.
std::uint32_t seedForDraw(int draw) {
    for (std::uint32_t seed = 1;; ++seed) {
        engine::seedRandom(seed);
        if (engine::randomInt(0, 5) == draw) {
            return seed;
        }
    }
}

struct HatchCase {
    const char* name;
    int draw;
    int piece;          // code left on the cell (colour 4 egg)
    BLOCK_TOP_TYPE top; // top left on the cell
    int layers;
};

class HatchTest : public HitBoardTest, public ::testing::WithParamInterface<HatchCase> {};

TEST_P(HatchTest, DestroyedEggLeavesItsDraw) {
    const HatchCase& c = GetParam();
    setGem(kCentre, 84);
    engine::seedRandom(seedForDraw(c.draw));
    m_logic->Bomb(kCentre, -1, false);
    BlockObject* block = m_base->block(kCentre);
    EXPECT_EQ(code(kCentre), c.piece);
    EXPECT_EQ(block->getTopType(), c.top);
    EXPECT_EQ(block->getTopNum(), c.layers);
    // What hatched cannot be hit again in the same frame.
    block->Bomb();
    EXPECT_EQ(block->getTopNum(), c.layers);
}

INSTANTIATE_TEST_SUITE_P(Draws, HatchTest,
                         ::testing::Values(HatchCase{"Mystery", 0, 64, TOP_NONE, 0},
                                           HatchCase{"TimeBomb", 1, 3104, TOP_NONE, 0},
                                           HatchCase{"StoneOfThree", 2, 0, TOP_STONE, 3},
                                           HatchCase{"StoneOfFour", 3, 0, TOP_STONE, 4},
                                           HatchCase{"Dirt", 4, 0, TOP_DIRT, 1},
                                           HatchCase{"Cover", 5, 0, TOP_COVER, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The time bomb is a piece, not a top placed during the move, so the move already counts.
TEST_F(HitBoardTest, TimeBombHatchedDuringAMoveLosesAMoveWhenTheBoardRests) {
    m_logic->NextRound();
    setGem(kCentre, 84);
    engine::seedRandom(seedForDraw(1));
    m_logic->Bomb(kCentre, -1, false);
    ASSERT_EQ(code(kCentre), board::makeTimeBomb(10, 4));
    for (int frames = 0; frames < 120 && !m_logic->m_timeBombsDone; ++frames) {
        frame();
    }
    EXPECT_EQ(code(kCentre), board::makeTimeBomb(9, 4));
}

// -- bees

struct BeeCase {
    const char* name;
    std::vector<int> ofItsColour; // pieces of colour 3 besides the bee
    std::size_t targets;
};

class BeeTest : public HitBoardTest, public ::testing::WithParamInterface<BeeCase> {};

TEST_P(BeeTest, DestroyedBeeSendsThreeBeesAtItsColour) {
    const BeeCase& c = GetParam();
    // Nothing falls into the emptied cells, and the level is paused so that the board
    // without moves is not shuffled.
    m_logic->m_state = STATE_PAUSED;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        m_base->block(i)->setCode(rules_test::kFrozenBlock);
        setGem(i, rules_test::checkerColour(i, 1, 2));
    }
    for (int i : c.ofItsColour) {
        setGem(i, 3);
    }
    setGem(cell(9, 8), 13); // a column gem of colour 3 counts as any piece of the colour
    setGem(kCentre, 73);
    m_logic->Bomb(kCentre, -1, true);
    frame();
    std::set<int> targeted;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (m_base->gem(i)->m_beeTarget) {
            targeted.insert(i);
            EXPECT_EQ(board::gemColor(code(i)), 3) << i;
        }
    }
    EXPECT_EQ(targeted.size(), c.targets);
    // The bees arrive 1.6 s later and destroy what they flew at.
    for (int frames = 0; frames < 110; ++frames) {
        frame();
    }
    for (int i : targeted) {
        EXPECT_FALSE(m_base->gem(i)->m_beeTarget) << i;
        EXPECT_NE(board::gemColor(code(i)), 3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Swarms, BeeTest,
                         ::testing::Values(BeeCase{"ManyOfItsColour",
                                                   {cell(0, 0), cell(2, 5), cell(6, 1), cell(8, 8)},
                                                   3},
                                           BeeCase{
                                               "OneOfItsColourAndTheColumnGem", {cell(0, 0)}, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
