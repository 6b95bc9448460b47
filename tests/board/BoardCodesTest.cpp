/*
 * Pins down the integer codes and the cell numbering that the board rules rely on. The neighbour
 * table runs one lookup per row on the board of 9 columns and 90 cells, where a step down adds 9
 * to the index. The remaining tests build gem and block codes, then read the parts back to show
 * that packing loses nothing.
 */
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NeighbourCase {
    int index;
    DIRECTION_TYPE dir;
    int expected;
};

class NeighbourTable : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourTable, GivesTheCellOrMinusOneAtTheEdge) {
    const NeighbourCase& c = GetParam();
    EXPECT_EQ(GameBase::getPosByDirection(c.index, c.dir), c.expected);
}

// Cell 9 going left must give -1 although 8 is a valid index, because 8 lies at the end of the row
// above. Cell 80 is in the last row but one, so down gives 89, while 81 starts the last row and
// has nothing below it.
INSTANTIATE_TEST_SUITE_P(
    Edges, NeighbourTable,
    ::testing::Values(NeighbourCase{0, DIR_LEFT, -1}, NeighbourCase{0, DIR_UP, -1},
                      NeighbourCase{0, DIR_RIGHT, 1}, NeighbourCase{0, DIR_DOWN, 9},
                      NeighbourCase{8, DIR_RIGHT, -1}, // no wrap to the next row
                      NeighbourCase{9, DIR_LEFT, -1}, NeighbourCase{8, DIR_DOWN, 17},
                      NeighbourCase{40, DIR_LEFT, 39}, NeighbourCase{40, DIR_RIGHT, 41},
                      NeighbourCase{40, DIR_UP, 31}, NeighbourCase{40, DIR_DOWN, 49},
                      NeighbourCase{80, DIR_DOWN, 89}, NeighbourCase{81, DIR_DOWN, -1},
                      NeighbourCase{89, DIR_DOWN, -1}, NeighbourCase{89, DIR_RIGHT, -1},
                      NeighbourCase{81, DIR_LEFT, -1}, NeighbourCase{89, DIR_UP, 80}),
    [](const auto& testInfo) {
        // GoogleTest needs a unique name for each case, so no pair of cell and direction may
        // appear twice in the table.
        return "Cell" + std::to_string(testInfo.param.index) + "Dir" +
               std::to_string(testInfo.param.dir);
    });

TEST(GemCodes, TimeBombCodeCarriesLifeAndColour) {
    const int code = board::makeTimeBomb(10, 3);
    // The code is 3103: the last digit is the colour 3, dropping it leaves type 310, and the
    // amount above 3000 holds the life, 103 / 10 = 10.
    EXPECT_EQ(code, 3000 + 10 * 10 + 3);
    EXPECT_EQ(board::gemType(code), 310);
    EXPECT_EQ(board::timeBombLife(code), 10);
    EXPECT_EQ(board::gemColor(code), 3);
    EXPECT_TRUE(board::isTimeBomb(code));
    EXPECT_TRUE(board::isTimeBomb(3000));
    EXPECT_TRUE(board::isTimeBomb(3999));
    EXPECT_FALSE(board::isTimeBomb(2999));
    EXPECT_FALSE(board::isTimeBomb(4000));
}

TEST(GemCodes, SpecialGemsAreTypesOneToFour) {
    for (int type = 0; type <= 20; ++type) {
        EXPECT_EQ(board::isSpecialType(type), type >= 1 && type <= 4) << type;
    }
    // 310 is the type of a time bomb with life 10, which must not count as special.
    EXPECT_FALSE(board::isSpecialType(310));
}

TEST(BlockCodes, WritingAFieldKeepsTheOthers) {
    const int code =
        board::makeBlock(BOTTOM_ROPE, ROPE_RIGHT | ROPE_DOWN, TOP_STONE, 3, MID_FLOOR, 2);
    EXPECT_EQ(code, 0x131226);
    // Lowers the top count from 3 to 1. The rope edges are two flags sharing one field, so both
    // must survive the write.
    const int changed = board::withBlockField(code, board::FIELD_TOP_NUM, 1);
    EXPECT_EQ(board::blockField(changed, board::FIELD_TOP_NUM), 1);
    EXPECT_EQ(board::blockField(changed, board::FIELD_TOP_TYPE), TOP_STONE);
    EXPECT_EQ(board::blockField(changed, board::FIELD_MID_NUM), 2);
    EXPECT_EQ(board::blockField(changed, board::FIELD_PARAM), ROPE_RIGHT | ROPE_DOWN);
    EXPECT_EQ(board::blockField(board::withBlockField(code, board::FIELD_NEW_WITH_GEM, 1),
                                board::FIELD_NEW_WITH_GEM),
              1);
}

} // namespace
