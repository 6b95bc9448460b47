#include "game/board/SwapRules.h"

#include "tests/board/BoardText.h"

#include <gtest/gtest.h>

#include <string>

using namespace rules_test;

namespace {

// -- the swap-combination table, row by row

enum class Table { SPECIAL_PAIR, COLOUR_BOMB, NONE };

struct SwapCase {
    const char* name;
    int a, b; // the selected piece and the other one
    Table table;
    SwapRules::Combination expected;
};

class SwapCombinationTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapCombinationTest, AppliesTheRowOfTheTable) {
    const SwapCase& c = GetParam();
    const auto special = SwapRules::specialPair(c.a, c.b);
    const auto magic = SwapRules::magicPair(c.a, c.b);
    // No pair belongs to both halves of the table.
    EXPECT_EQ(special.has_value(), c.table == Table::SPECIAL_PAIR);
    EXPECT_EQ(magic.has_value(), c.table == Table::COLOUR_BOMB);
    const auto& got = c.table == Table::SPECIAL_PAIR ? special : magic;
    if (!got) {
        return;
    }
    EXPECT_EQ(got->codeA, c.expected.codeA);
    EXPECT_EQ(got->codeB, c.expected.codeB);
    EXPECT_EQ(got->destroyA, c.expected.destroyA);
    EXPECT_EQ(got->destroyB, c.expected.destroyB);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwapCombinationTest,
    ::testing::Values(
        // line + line: a cross on the selected cell, the other goes off as a plain gem
        SwapCase{"ColumnWithRow", 12, 24, Table::SPECIAL_PAIR, {122, 4, true, true}},
        SwapCase{"RowWithColumn", 21, 13, Table::SPECIAL_PAIR, {121, 3, true, true}},
        SwapCase{"ColumnWithColumn", 15, 16, Table::SPECIAL_PAIR, {125, 6, true, true}},
        // line + area, either way round
        SwapCase{"LineWithArea", 15, 33, Table::SPECIAL_PAIR, {135, 3, true, true}},
        SwapCase{"AreaWithLine", 32, 26, Table::SPECIAL_PAIR, {132, 6, true, true}},
        SwapCase{"AreaWithArea", 31, 36, Table::SPECIAL_PAIR, {141, 6, true, true}},
        // colour bomb selected: it takes the other piece's colour
        SwapCase{"BombWithColumn", 47, 13, Table::COLOUR_BOMB, {163, 13, true, false}},
        SwapCase{"BombWithRow", 47, 25, Table::COLOUR_BOMB, {165, 25, true, false}},
        SwapCase{"BombWithArea", 45, 32, Table::COLOUR_BOMB, {172, 32, true, false}},
        SwapCase{"BombWithBomb", 47, 41, Table::COLOUR_BOMB, {187, 41, true, true}},
        SwapCase{"BombWithPlain", 47, 5, Table::COLOUR_BOMB, {155, 5, true, false}},
        SwapCase{"BombWithTimeGem", 47, 53, Table::COLOUR_BOMB, {153, 53, true, false}},
        SwapCase{"BombWithEgg", 47, 82, Table::COLOUR_BOMB, {152, 82, true, false}},
        SwapCase{"BombWithTimeBomb", 47, 3105, Table::COLOUR_BOMB, {155, 3105, true, false}},
        // colour bomb as the other piece: it takes the selected piece's colour
        SwapCase{"ColumnWithBomb", 12, 47, Table::COLOUR_BOMB, {12, 162, false, true}},
        SwapCase{"RowWithBomb", 24, 47, Table::COLOUR_BOMB, {24, 164, false, true}},
        SwapCase{"AreaWithBomb", 33, 47, Table::COLOUR_BOMB, {33, 173, false, true}},
        SwapCase{"PlainWithBomb", 2, 47, Table::COLOUR_BOMB, {2, 152, false, true}},
        SwapCase{"ChameleonWithBomb", 94, 47, Table::COLOUR_BOMB, {94, 154, false, true}},
        // no combination
        SwapCase{"BombWithBlocker", 47, 107, Table::NONE, {}},
        SwapCase{"BombWithGold", 47, 117, Table::NONE, {}},
        SwapCase{"BlockerWithBomb", 107, 47, Table::NONE, {}},
        SwapCase{"BombWithEmpty", 47, 0, Table::NONE, {}},
        SwapCase{"PlainWithPlain", 1, 2, Table::NONE, {}},
        SwapCase{"LineWithPlain", 12, 2, Table::NONE, {}},
        SwapCase{"AreaWithTimeGem", 33, 52, Table::NONE, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- neighbours and the edge a piece crosses

TEST(SwapEdges, NamesTheEdgeOfTheCellEntered) {
    struct Row {
        int from, to, edge;
    };
    const Row rows[] = {
        {cell(4, 4), cell(3, 4), ROPE_DOWN},  // up into the bottom edge
        {cell(4, 4), cell(5, 4), ROPE_UP},    // down through the top edge
        {cell(4, 4), cell(4, 5), ROPE_LEFT},  // right through the left edge
        {cell(4, 4), cell(4, 3), ROPE_RIGHT}, // left through the right edge
        {cell(0, 8), cell(1, 0), 0},          // indices differ by 1 across rows
        {cell(4, 4), cell(4, 6), 0},          // two cells away
        {cell(4, 4), cell(5, 5), 0},          // diagonal
        {cell(0, 0), -1, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SwapRules::enteringEdge(r.from, r.to), r.edge) << r.from << " -> " << r.to;
        EXPECT_EQ(SwapRules::areNeighbours(r.from, r.to), r.edge != 0);
    }
}

// -- touch points to cells

TEST(TouchToCell, TruncatesTowardZeroAndRefusesPointsOffTheBoard) {
    // Cell 0 centred at (100, 900) in screen space, cells 75 wide; touches arrive shifted by
    // (-360, -640) from screen space.
    SwapRules::TouchFrame frame{{360, 640}, {100, 900}, 75};
    auto at = [&](float x, float y) { return SwapRules::cellAtPoint({x - 360, y - 640}, frame); };

    EXPECT_EQ(at(100, 900), cell(0, 0));
    EXPECT_EQ(at(100 + 75 * 8, 900 - 75 * 9), cell(9, 8));
    EXPECT_EQ(at(100 + 75 * 3 + 37, 900 - 75 * 2), cell(2, 3)); // just inside the edge
    EXPECT_EQ(at(100 + 75 * 3 + 38, 900 - 75 * 2), cell(2, 4));
    // Truncation toward zero keeps a touch up to a cell beyond the left and top edges on the
    // first column and row.
    EXPECT_EQ(at(100 - 37.5f - 70, 900), cell(0, 0));
    EXPECT_EQ(at(100 - 37.5f - 76, 900), -1);
    EXPECT_EQ(at(100, 900 + 37.5f + 70), cell(0, 0));
    EXPECT_EQ(at(100, 900 + 37.5f + 75), -1);      // exactly one cell above the top edge
    EXPECT_EQ(at(100 - 37.5f - 75, 900 - 75), -1); // exactly one cell left of the left edge
    EXPECT_EQ(at(100, 900 + 37.5f + 76), -1);
    EXPECT_EQ(at(100 + 75 * 9, 900), -1);                               // right of column 8
    EXPECT_EQ(at(100, 900 - 75 * 10), -1);                              // below row 9
    EXPECT_EQ(at(1e30f, 900), -1);                                      // far away, no overflow
    EXPECT_EQ(SwapRules::cellAtPoint({0, 0}, {{0, 0}, {0, 0}, 0}), -1); // no metrics yet
}

} // namespace
