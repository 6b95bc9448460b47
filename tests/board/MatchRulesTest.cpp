/*
 * Tests the matching rules on plain arrays, with no board or scene. They come in three steps:
 * lineAt says whether a cell is part of a line of three, classify turns two run lengths into a
 * shape and specialGemCode turns that shape into a piece, and MatchFinder floods from a start cell
 * to collect the cells to clear and the shapes found. A finder is used in a fixed order: reset
 * with the colours, matchColor from the start, then keepCrossingsIfSeveral before the results are
 * read.
 */
#include "game/board/MatchRules.h"

#include "tests/board/BoardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace rules_test;
using MatchRules::Shape;

namespace {

MatchRules::CellFlags allMatchable() {
    // The braces start every flag at false, so the fill is what makes the cells matchable.
    MatchRules::CellFlags flags{};
    flags.fill(true);
    return flags;
}

// -- line test on arrays of codes

struct LineCase {
    const char* name;
    std::vector<std::string> rows;
    int index;
    bool line;
    int unmatchable = -1; // a cell that does not allow matching
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, FindsLinesOfThreeThroughTheCell) {
    const LineCase& c = GetParam();
    // All zero to begin with, so a dot or a cell beyond the drawn rows counts as empty.
    Codes codes{};
    int row = 0;
    for (const std::string& text : c.rows) {
        for (int col = 0; col < static_cast<int>(text.size()); ++col) {
            const char ch = text[col];
            // Letters stand for special pieces: a = line gem (1x), b = colourless blocker.
            if (ch >= '0' && ch <= '9') {
                codes[cell(row, col)] = ch - '0';
            } else if (ch == 'a') {
                // The type digit differs from the plain 2s around it but the colour digit is the
                // same, which is what the test is after.
                codes[cell(row, col)] = 12; // column gem of colour 2
            } else if (ch == 'b') {
                codes[cell(row, col)] = 107;
            }
        }
        ++row;
    }
    MatchRules::CellFlags matchable = allMatchable();
    // The default of -1 means that every cell allows matching.
    if (c.unmatchable >= 0) {
        matchable[c.unmatchable] = false;
    }
    EXPECT_EQ(MatchRules::lineAt(c.index, codes.data(), matchable), c.line);
}

// The run has to pass through the tested cell without a break: in "22.2" the first cell reaches
// only two, and the 2 behind the gap does not count. Equal codes are not enough either, as three
// blockers of 107 make no line. An index of -1 must simply give false.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(LineCase{"LeftEnd", {"222"}, cell(0, 0), true},
                      LineCase{"Middle", {"222"}, cell(0, 1), true},
                      LineCase{"RightEnd", {"222"}, cell(0, 2), true},
                      LineCase{"Vertical", {"3", "3", "3"}, cell(2, 0), true},
                      LineCase{"OnlyTwo", {"22", "2"}, cell(0, 0), false},
                      LineCase{"GapBreaksIt", {"22.2"}, cell(0, 0), false},
                      LineCase{"OtherColourBreaksIt", {"2212"}, cell(0, 3), false},
                      LineCase{"LineGemLinesUpWithPlainGems", {"2a2"}, cell(0, 0), true},
                      LineCase{"ColourlessPieceNeverMatches", {"bbb"}, cell(0, 1), false},
                      LineCase{"EmptyEntryNeverMatches", {".22"}, cell(0, 0), false},
                      LineCase{"UnmatchableCellBreaksIt", {"222"}, cell(0, 0), false, cell(0, 1)},
                      LineCase{"UnmatchableCellIsNoLine", {"222"}, cell(0, 1), false, cell(0, 1)},
                      // Cells 7, 8 and 9 are consecutive indices but not a row.
                      LineCase{"NoWrapToTheNextRow", {".......44", "4"}, cell(0, 8), false},
                      LineCase{"OffTheBoard", {"222"}, -1, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- shape classification

TEST(MatchShape, ClassifiesByRunLengths) {
    struct Row {
        int vertical, horizontal;
        Shape shape;
    };
    // Two arms of three make a crossing whatever their length, so 5 by 3 is CROSS and not FIVE. A
    // single run of five or more is FIVE, and a plain three earns no shape.
    const Row rows[] = {
        {3, 0, Shape::NONE},        {0, 3, Shape::NONE},     {3, 3, Shape::CROSS},
        {5, 3, Shape::CROSS},       {0, 5, Shape::FIVE},     {6, 0, Shape::FIVE},
        {4, 0, Shape::COLUMN_FOUR}, {0, 4, Shape::ROW_FOUR},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MatchRules::classify(r.vertical, r.horizontal), r.shape)
            << r.vertical << " x " << r.horizontal;
    }
    // Four stacked give a row gem, four side by side a column gem; the five's bomb is
    // colourless.
    EXPECT_EQ(MatchRules::specialGemCode(Shape::COLUMN_FOUR, 3), 23);
    // The shape gives the type and the matched colour the last digit: ROW_FOUR with colour 3 is
    // 13.
    EXPECT_EQ(MatchRules::specialGemCode(Shape::ROW_FOUR, 3), 13);
    EXPECT_EQ(MatchRules::specialGemCode(Shape::CROSS, 3), 33);
    EXPECT_EQ(MatchRules::specialGemCode(Shape::FIVE, 3), 47);
    // Zero is the code of an empty cell, so a shape of NONE leaves no piece behind.
    EXPECT_EQ(MatchRules::specialGemCode(Shape::NONE, 3), 0);
}

// -- flood search

struct Found {
    // Compared with the finder's records one by one, so the order of the expected entries matters.
    Shape shape;
    int pos;
};

struct FloodCase {
    const char* name;
    std::vector<std::string> rows;
    // The cell the search begins at, standing for the piece that landed.
    int start;
    std::size_t cleared; // cells in the clear list
    std::vector<Found> specials;
};

class FloodTest : public ::testing::TestWithParam<FloodCase> {};

TEST_P(FloodTest, ClearsTheRunsAndFindsTheShape) {
    const FloodCase& c = GetParam();
    Codes colours{};
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        for (std::size_t col = 0; col < c.rows[row].size(); ++col) {
            const char ch = c.rows[row][col];
            // The finder takes bare colours 1 to 6 and not piece codes; dots become 0, which
            // matches nothing.
            colours[row * BOARD_COLS + col] = ch >= '1' && ch <= '6' ? ch - '0' : 0;
        }
    }
    MatchRules::MatchFinder finder;
    finder.reset(colours);
    finder.matchColor(c.start);
    // Has to follow the search, since whether a straight run gives way depends on the crossings
    // found in the end.
    finder.keepCrossingsIfSeveral();

    EXPECT_EQ(finder.clearList().size(), c.cleared);
    // Sorted as a copy because adjacent_find only sees equal neighbours; a cell where two runs
    // cross must still be listed once.
    std::vector<int> sorted = finder.clearList();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "a cell is listed twice";
    // Stops the test on a mismatch, as the loop below indexes the finder's records by the expected
    // count.
    ASSERT_EQ(finder.specials().size(), c.specials.size());
    for (std::size_t k = 0; k < c.specials.size(); ++k) {
        EXPECT_EQ(finder.specials()[k].shape, c.specials[k].shape) << "record " << k;
        EXPECT_EQ(finder.specials()[k].pos, c.specials[k].pos) << "record " << k;
    }
}

// The arms of the L meet at (2, 0) and those of the T at (0, 1); the cases start from several
// cells and must end at the same crossing.
const std::vector<std::string> kL{"1..", "1..", "111"};
const std::vector<std::string> kT{"111", ".1.", ".1."};

// A cell shared by two runs counts once: the L with a four-long arm clears 4 + 3 - 1 = 6, and the
// joined crossings clear 5 + 2 + 2 = 9. A straight run puts its record on the start cell, a
// crossing on the corner. Only runs connected to the start are cleared, so in "111.111" the second
// three stays.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FloodTest,
    ::testing::Values(
        FloodCase{"Three", {"111"}, cell(0, 0), 3, {}},
        FloodCase{"FourStackedLowestLanded",
                  {"2", "2", "2", "2"},
                  cell(3, 0),
                  4,
                  {{Shape::COLUMN_FOUR, cell(3, 0)}}},
        FloodCase{"FourStackedTopLanded",
                  {"2", "2", "2", "2"},
                  cell(0, 0),
                  4,
                  {{Shape::COLUMN_FOUR, cell(0, 0)}}},
        FloodCase{"FourSideBySide", {"3333"}, cell(0, 1), 4, {{Shape::ROW_FOUR, cell(0, 1)}}},
        FloodCase{"Five", {"44444"}, cell(0, 2), 5, {{Shape::FIVE, cell(0, 2)}}},
        FloodCase{"SixIsAFive", {"444444"}, cell(0, 0), 6, {{Shape::FIVE, cell(0, 0)}}},
        FloodCase{"LFromTheTop", kL, cell(0, 0), 5, {{Shape::CROSS, cell(2, 0)}}},
        FloodCase{"LFromTheCorner", kL, cell(2, 0), 5, {{Shape::CROSS, cell(2, 0)}}},
        FloodCase{"LFromTheRightEnd", kL, cell(2, 2), 5, {{Shape::CROSS, cell(2, 0)}}},
        FloodCase{"TFromTheStem", kT, cell(2, 1), 5, {{Shape::CROSS, cell(0, 1)}}},
        FloodCase{"TFromAnArm", kT, cell(0, 0), 5, {{Shape::CROSS, cell(0, 1)}}},
        FloodCase{
            "CrossInTheMiddle", {".1.", "111", ".1."}, cell(0, 1), 5, {{Shape::CROSS, cell(1, 1)}}},
        // A straight four seen first gives way to the crossing found later.
        FloodCase{
            "LWithAFourArm", {"...1", "...1", "1111"}, cell(2, 0), 6, {{Shape::CROSS, cell(2, 3)}}},
        // A bent shape with a five-long arm is an area gem, not a colour bomb.
        FloodCase{"LWithAFiveArm",
                  {"1....", "1....", "11111"},
                  cell(2, 4),
                  7,
                  {{Shape::CROSS, cell(2, 0)}}},
        FloodCase{"TwoCrossingsJoined",
                  {"1...1", "1...1", "11111"},
                  cell(2, 2),
                  9,
                  {{Shape::CROSS, cell(2, 0)}, {Shape::CROSS, cell(2, 4)}}},
        FloodCase{"SeparateLineStaysUncleared", {"111.111"}, cell(0, 0), 3, {}},
        FloodCase{"DiagonalNeighboursDoNotJoin", {"111", "...111"}, cell(0, 0), 3, {}},
        FloodCase{"OtherColourNoMatch", {"1121"}, cell(0, 0), 0, {}},
        FloodCase{"StartOnEmptyCell", {".11"}, cell(0, 0), 0, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MatchFinder, ResetForgetsThePreviousSearch) {
    MatchRules::MatchFinder finder;
    finder.reset(codesFromRows({"555"}));
    finder.matchColor(cell(0, 0));
    ASSERT_EQ(finder.clearList().size(), 3u);
    EXPECT_TRUE(finder.isVisited(cell(0, 2)));

    // Cell (0, 2) holds colour 5 again, but the gap keeps the flood from reaching it. A visited
    // mark there could only be left over from the first search.
    finder.reset(codesFromRows({"5.5"}));
    finder.matchColor(cell(0, 0));
    EXPECT_TRUE(finder.clearList().empty());
    EXPECT_FALSE(finder.isVisited(cell(0, 2)));
}

} // namespace
