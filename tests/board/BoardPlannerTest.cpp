#include "game/board/BoardPlanner.h"

#include "engine/base/Random.h"
#include "tests/board/BoardText.h"
#include "tests/board/PlanBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace rules_test;

namespace {

class PlannerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::seedRandom(2024); }

    std::array<int, BOARD_CELLS> m_plan{};
    BoardPlanner m_planner{m_plan};
};

std::multiset<int> nonPlainCodes(const std::array<int, BOARD_CELLS>& codes) {
    std::multiset<int> found;
    for (int code : codes) {
        if (code != 0 && !board::isPlainType(board::gemType(code))) {
            found.insert(code);
        }
    }
    return found;
}

// -- whole planning

TEST_F(PlannerTest, FullBoardDealsNoLineAndAMove) {
    for (int seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        for (int colours : {4, 6}) {
            PlanBoard board = openBoard(colours);
            fillRandom(board, rng);
            engine::seedRandom(seed);
            ASSERT_TRUE(m_planner.updata(board, false)) << "seed " << seed;
            const auto codes = dealt(board, m_plan);
            EXPECT_FALSE(anyLine(codes, board)) << "seed " << seed;
            EXPECT_GE(countMoves(codes, board), 1) << "seed " << seed;
            for (int i = 0; i < BOARD_CELLS; ++i) {
                ASSERT_GE(m_plan[i], 1) << "every loose cell is dealt, cell " << i;
                ASSERT_LE(board::gemColor(m_plan[i]), colours);
            }
        }
    }
}

TEST_F(PlannerTest, SameSeedSamePlan) {
    std::mt19937 rng(99);
    PlanBoard board = openBoard(5);
    fillRandom(board, rng);
    engine::seedRandom(77);
    ASSERT_TRUE(m_planner.updata(board, false));
    const auto first = m_plan;
    engine::seedRandom(77);
    ASSERT_TRUE(m_planner.updata(board, false));
    EXPECT_EQ(m_plan, first);
    engine::seedRandom(78);
    m_planner.updata(board, false);
    EXPECT_NE(m_plan, first) << "another seed deals another board";
}

// Boards full of obstacles, few colours and loose special pieces: the dealt board never holds
// a line, never loses or gains a special piece, and has a move whenever the planner says so.
TEST_F(PlannerTest, CrowdedBoardsKeepEveryPieceAndDealNoLine) {
    int reportedMoves = 0;
    for (int seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        PlanBoard board = openBoard(2 + seed % 3);
        fillRandom(board, rng);
        std::uniform_int_distribution<int> anyCell(0, BOARD_CELLS - 1);
        for (int k = 0; k < 12; ++k) {
            makeHole(board, anyCell(rng));
        }
        for (int k = 0; k < 8; ++k) {
            // Line and area gems, loose or under a lock.
            const int i = anyCell(rng);
            if (board.bottom[i] == BOTTOM_NONE) {
                continue;
            }
            board.gems[i] = (k % 3 + 1) * 10 + 1 + k % board.maxColorCount;
            if (k % 4 == 0) {
                lockCell(board, i);
            }
        }
        const auto before = nonPlainCodes(board.gems);
        engine::seedRandom(seed);
        const bool moves = m_planner.updata(board, false);
        const auto codes = dealt(board, m_plan);
        EXPECT_EQ(nonPlainCodes(codes), before) << "seed " << seed;
        if (!m_planner.attemptFailed()) {
            EXPECT_FALSE(anyLine(codes, board)) << "seed " << seed;
        }
        if (moves) {
            ++reportedMoves;
            EXPECT_GE(countMoves(codes, board), 1) << "seed " << seed;
        }
    }
    EXPECT_GT(reportedMoves, 100);
}

TEST_F(PlannerTest, LockedPiecesStayAndArePartOfTheLines) {
    // A locked line gem of colour 1 between two open cells: with two colours the planner must
    // not put colour 1 on both sides of it.
    for (int seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        PlanBoard board = openBoard(2);
        fillRandom(board, rng);
        for (int i : {cell(3, 4), cell(6, 1), cell(8, 7)}) {
            board.gems[i] = 11;
            lockCell(board, i);
        }
        // A locked plain gem is re-coloured and stays locked.
        board.gems[cell(5, 5)] = 2;
        lockCell(board, cell(5, 5));
        engine::seedRandom(seed);
        m_planner.updata(board, false);
        const auto codes = dealt(board, m_plan);
        EXPECT_EQ(m_plan[cell(3, 4)], -1) << "a locked special keeps its cell";
        EXPECT_GE(m_plan[cell(5, 5)], 1) << "a locked plain gem is dealt anew";
        if (!m_planner.attemptFailed()) {
            EXPECT_FALSE(anyLine(codes, board)) << "seed " << seed;
        }
    }
}

TEST_F(PlannerTest, KeptPiecesKeepTheirCodeAndCell) {
    std::mt19937 rng(5);
    PlanBoard board = openBoard(4);
    fillRandom(board, rng);
    board.gems[cell(4, 4)] = 3103; // time bomb
    board.gems[cell(2, 2)] = 34;   // area gem the level gave exactly
    board.fixedStart[cell(2, 2)] = true;
    board.gems[cell(7, 7)] = 117; // gold
    board.gems[cell(6, 0)] = 107; // blocker
    board.gems[cell(1, 1)] = 2;   // plain gem given exactly
    board.fixedStart[cell(1, 1)] = true;
    ASSERT_TRUE(m_planner.updata(board, false));
    EXPECT_EQ(m_plan[cell(4, 4)], 3103);
    EXPECT_EQ(m_plan[cell(2, 2)], 34);
    EXPECT_EQ(m_plan[cell(7, 7)], -1);
    EXPECT_EQ(m_plan[cell(6, 0)], -1);
    EXPECT_EQ(m_plan[cell(1, 1)], 2);
}

// -- preparing

TEST_F(PlannerTest, PreparingSortsEveryKindOfCell) {
    struct Row {
        const char* what;
        int code, bottom, top;
        bool fixed;
        int plan;     // after preparing
        bool counted; // counted as a plain gem to place
        bool listed;  // in the cell list
    };
    const Row rows[] = {
        {"empty", 0, BOTTOM_NORMAL, TOP_NONE, false, -1, false, false},
        {"empty fixed", 0, BOTTOM_NORMAL, TOP_VIRUS, true, 0, false, true},
        {"empty fixed under lock", 0, BOTTOM_NORMAL, TOP_LOCK, true, -1, false, false},
        {"plain", 3, BOTTOM_NORMAL, TOP_NONE, false, 0, true, true},
        {"plain 19", 193, BOTTOM_NORMAL, TOP_NONE, false, 0, true, true},
        {"plain under lock", 3, BOTTOM_NORMAL, TOP_LOCK, false, 0, true, true},
        {"plain under cover", 3, BOTTOM_NORMAL, TOP_COVER, false, -1, false, false},
        {"plain on a gem gun", 3, BOTTOM_GEM_GUN, TOP_NONE, false, -1, false, false},
        {"plain fixed", 3, BOTTOM_NORMAL, TOP_NONE, true, 3, false, false},
        {"special", 23, BOTTOM_NORMAL, TOP_NONE, false, 0, false, true},
        {"special fixed", 23, BOTTOM_NORMAL, TOP_NONE, true, 23, false, false},
        {"special under lock", 23, BOTTOM_NORMAL, TOP_LOCK, false, -1, false, false},
        {"time bomb", 3103, BOTTOM_NORMAL, TOP_NONE, false, 3103, false, false},
        {"gold", 117, BOTTOM_NORMAL, TOP_NONE, false, -1, false, false},
        {"colourless bomb", 47, BOTTOM_NORMAL, TOP_NONE, false, -1, false, false},
    };
    PlanBoard board = openBoard(6);
    int i = 0;
    for (const Row& r : rows) {
        // Every other cell, so that no two are neighbours.
        const int at = 2 * i++;
        board.gems[at] = r.code;
        board.bottom[at] = r.bottom;
        board.top[at] = r.top;
        board.fixedStart[at] = r.fixed;
    }
    m_planner.begin(board);
    m_planner.checkdata();
    i = 0;
    int counted = 0;
    for (const Row& r : rows) {
        const int at = 2 * i++;
        const auto& list = m_planner.cellList();
        EXPECT_EQ(m_plan[at], r.plan) << r.what;
        EXPECT_EQ(std::find(list.begin(), list.end(), at) != list.end(), r.listed) << r.what;
        counted += r.counted ? 1 : 0;
    }
    EXPECT_EQ(m_planner.normalCount()[2], counted);
    EXPECT_EQ(m_planner.getNCAllNum(), counted);
}

TEST_F(PlannerTest, ColoursSortMostNeededFirstLaterColourFirstOnTies) {
    PlanBoard board = openBoard(4);
    // Plain gems to place: colour 1 twice, 2 and 3 five times each, 4 never; colour 5 is not
    // in play.
    int at = 0;
    for (auto [colour, count] : std::map<int, int>{{1, 2}, {2, 5}, {3, 5}, {5, 1}}) {
        for (int k = 0; k < count; ++k) {
            board.gems[at] = colour;
            at += 2;
        }
    }
    m_planner.begin(board);
    m_planner.checkdata();
    m_planner.getmaxColor();
    EXPECT_EQ(m_planner.colourOrder(), (std::array<int, 6>{3, 2, 1, 4, 5, 6}));
}

// -- re-placing loose pieces

struct LoosePieceCase {
    const char* name;
    std::vector<std::pair<int, int>> pieces; // cell, code
    bool locked;                             // the pieces stand under locks
    std::array<int, 6> taken;                // plain gems of colours 1..6 they take the place of
};

void PrintTo(const LoosePieceCase& c, std::ostream* os) {
    *os << c.name;
}

class LoosePieceTest : public PlannerTest, public ::testing::WithParamInterface<LoosePieceCase> {};

TEST_P(LoosePieceTest, EachPlacedPieceTakesThePlaceOfOneGemOfItsColour) {
    const LoosePieceCase& c = GetParam();
    // Diagonal stripes of four colours, so that no piece is ever placed beside a line.
    PlanBoard board = openBoard(4);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        board.gems[i] = (board::rowOf(i) + board::colOf(i)) % 4 + 1;
    }
    for (auto [at, code] : c.pieces) {
        board.gems[at] = code;
        if (c.locked) {
            lockCell(board, at);
        }
    }
    m_planner.begin(board);
    m_planner.checkdata();
    const std::array<int, 6> before = m_planner.normalCount();
    m_planner.checkSgem();
    for (int colour = 0; colour < 6; ++colour) {
        EXPECT_EQ(m_planner.normalCount()[colour], before[colour] - c.taken[colour])
            << "colour " << colour + 1;
    }
    for (auto [at, code] : c.pieces) {
        EXPECT_EQ(std::count(m_plan.begin(), m_plan.end(), code), c.locked ? 0 : 1) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoosePieceTest,
    ::testing::Values(
        LoosePieceCase{"LineGem", {{cell(4, 4), 12}}, false, {0, 1, 0, 0, 0, 0}},
        LoosePieceCase{
            "TwoOfOneColour", {{cell(2, 2), 13}, {cell(6, 5), 33}}, false, {0, 0, 2, 0, 0, 0}},
        LoosePieceCase{"TimeGemChameleonAndAreaGem",
                       {{cell(1, 1), 54}, {cell(5, 7), 91}, {cell(8, 3), 34}},
                       false,
                       {1, 0, 0, 2, 0, 0}},
        // Locked special pieces keep their cell and are not re-placed.
        LoosePieceCase{
            "LockedStayOut", {{cell(3, 3), 22}, {cell(7, 7), 31}}, true, {0, 0, 0, 0, 0, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- planting

struct ShapeCase {
    int shape;
    std::set<int> planted; // at the first cell of row 1
    int from, to;          // the missing swap
};

class PlantingTest : public PlannerTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PlantingTest, PlantsThreeOneSwapFromALineStartingInRowOne) {
    const ShapeCase& c = GetParam();
    PlanBoard board = openBoard(6);
    board.gems.fill(4);
    m_planner.begin(board);
    m_planner.checkdata();
    ASSERT_TRUE(m_planner.SearchAddgems(c.shape, 4));
    std::set<int> planted;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (m_plan[i] > 0) {
            planted.insert(i);
        }
    }
    EXPECT_EQ(planted, c.planted);
    EXPECT_EQ(m_planner.normalCount()[3], 90 - 3);
    // Moving the piece as the shape intends completes a line.
    std::array<int, BOARD_CELLS> values{};
    for (int i : planted) {
        values[i] = 4;
    }
    std::swap(values[c.from], values[c.to]);
    EXPECT_TRUE(MatchRules::lineAt(c.to, values.data(), board.matchable));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlantingTest,
    ::testing::Values(ShapeCase{0, {9, 11, 19}, 19, 10}, ShapeCase{1, {9, 18, 28}, 28, 27},
                      ShapeCase{2, {9, 10, 12}, 12, 11}, ShapeCase{3, {9, 18, 36}, 36, 27}),
    [](const auto& testInfo) { return "Shape" + std::to_string(testInfo.param.shape); });

TEST_F(PlannerTest, ShapesNeverUseRowZero) {
    // Only rows 0 and 1 can hold pieces: the upright shapes fit nowhere, the flat one only in
    // row 1.
    PlanBoard board = openBoard(6);
    board.gems.fill(4);
    for (int i = 2 * BOARD_COLS; i < BOARD_CELLS; ++i) {
        makeHole(board, i);
    }
    for (int shape : {0, 1, 3}) {
        m_planner.begin(board);
        m_planner.checkdata();
        EXPECT_FALSE(m_planner.SearchAddgems(shape, 4)) << "shape " << shape;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            EXPECT_LE(m_plan[i], 0) << "shape " << shape << " planted on " << i;
        }
    }
    m_planner.begin(board);
    m_planner.checkdata();
    ASSERT_TRUE(m_planner.SearchAddgems(2, 4));
    for (int i = 0; i < BOARD_COLS; ++i) {
        EXPECT_EQ(m_plan[i], 0) << "row 0 cell " << i;
    }
}

TEST_F(PlannerTest, PlantingMovesOnWhereItWouldMakeALine) {
    // Kept gems of colour 4 on cells 10 and 11: planting shape 3 at cell 9 would line up
    // 9, 10, 11, and at cell 12 it would line up 10, 11, 12; both are undone and the shape
    // goes to cell 13.
    PlanBoard board = openBoard(6);
    board.gems.fill(4);
    board.fixedStart[10] = board.fixedStart[11] = true;
    m_planner.begin(board);
    m_planner.checkdata();
    ASSERT_TRUE(m_planner.SearchAddgems(3, 4));
    std::set<int> planted;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (m_plan[i] > 0 && i != 10 && i != 11) {
            planted.insert(i);
        }
    }
    EXPECT_EQ(planted, (std::set<int>{13, 22, 40}));
    EXPECT_EQ(m_planner.normalCount()[3], 88 - 3) << "undone plantings give their counts back";
}

// -- bounds

TEST_F(PlannerTest, HemmedCellEndsTheAttemptInsteadOfDrawingForever) {
    // Two colours; the one open cell has colour 1 twice to its left and colour 2 twice above.
    PlanBoard board = holeBoard(2);
    openCell(board, cell(5, 0), 1, true);
    openCell(board, cell(5, 1), 1, true);
    openCell(board, cell(3, 2), 2, true);
    openCell(board, cell(4, 2), 2, true);
    openCell(board, cell(5, 2), 1, false);
    EXPECT_FALSE(m_planner.updata(board, true));
    EXPECT_TRUE(m_planner.attemptFailed());
    EXPECT_EQ(m_plan[cell(5, 2)], 0) << "the cell keeps its piece";
}

// A loose line gem stands on a cell hemmed in by pairs of both colours: it is re-placed on
// another cell, its own cell can take no colour, and every attempt fails. The last plan is
// what a level's first deal uses, so it must show the line gem once, not also on its old cell.
TEST_F(PlannerTest, FailedPlanDealsALoosePieceOnlyOnce) {
    PlanBoard board = holeBoard(2);
    openCell(board, cell(5, 0), 1, true);
    openCell(board, cell(5, 1), 1, true);
    openCell(board, cell(3, 2), 2, true);
    openCell(board, cell(4, 2), 2, true);
    openCell(board, cell(5, 2), 11, false); // the loose line gem
    // Cells apart from each other, where the line gem can go.
    for (int col : {0, 2, 4, 6, 8}) {
        openCell(board, cell(8, col), 2, false);
    }
    for (int seed = 1; seed <= 20; ++seed) {
        engine::seedRandom(seed);
        EXPECT_FALSE(m_planner.updata(board, true)) << "seed " << seed;
        ASSERT_TRUE(m_planner.attemptFailed());
        const auto codes = dealt(board, m_plan);
        EXPECT_EQ(nonPlainCodes(codes), nonPlainCodes(board.gems)) << "seed " << seed;
        const int left = codes[cell(5, 2)];
        EXPECT_TRUE(board::isPlainType(board::gemType(left))) << "seed " << seed;
        EXPECT_GE(board::gemColor(left), 1);
        EXPECT_LE(board::gemColor(left), 2);
    }
}

TEST_F(PlannerTest, VacatedCellTakesAColourThatMakesNoLineWhenThereIsOne) {
    // Colour 1 twice to the left of a loose line gem of colour 1: the gem cannot stay and
    // moves to a cell of row 8. Colour 1 is the most needed, but colour 2 makes no line on
    // the cell the gem left, so that cell takes colour 2.
    PlanBoard board = holeBoard(2);
    openCell(board, cell(5, 0), 1, true);
    openCell(board, cell(5, 1), 1, true);
    openCell(board, cell(5, 2), 11, false);
    for (int col : {0, 2, 4, 6, 8}) {
        openCell(board, cell(8, col), 1, false);
    }
    for (int seed = 1; seed <= 20; ++seed) {
        engine::seedRandom(seed);
        m_planner.begin(board);
        m_planner.checkdata();
        m_planner.getmaxColor();
        m_planner.checkSgem();
        ASSERT_EQ(std::count(m_plan.begin(), m_plan.end(), 11), 1) << "seed " << seed;
        ASSERT_EQ(m_plan[cell(5, 2)], 0) << "seed " << seed;
        m_planner.fillVacatedCells();
        EXPECT_EQ(m_plan[cell(5, 2)], 2) << "seed " << seed;
    }
}

TEST_F(PlannerTest, TooFewPlainGemsToPlantStillEnds) {
    // Two of each colour: no move can be planted; the board is filled and judged as it is.
    PlanBoard board = holeBoard(2);
    const int row = 5;
    for (int col = 0; col < 4; ++col) {
        const int i = cell(row, col);
        openCell(board, i, 1 + col % 2, false);
        if (col < 3) {
            board.swapRight[i] = true;
        }
    }
    for (int seed = 1; seed <= 20; ++seed) {
        engine::seedRandom(seed);
        const bool moves = m_planner.updata(board, false);
        const auto codes = dealt(board, m_plan);
        EXPECT_FALSE(anyLine(codes, board));
        EXPECT_EQ(moves, countMoves(codes, board) > 0) << "seed " << seed;
    }
}

// -- filling

TEST_F(PlannerTest, SixColoursStartTheFillAmongTheThreeMostNeeded) {
    // Cells far apart, so no colour ever makes a line: the first cell filled (the last index)
    // takes one of the three colours with most gems to place.
    PlanBoard board = openBoard(6);
    int at = 0;
    for (int colour = 1; colour <= 6; ++colour) {
        for (int k = 0; k < 7 - colour; ++k) {
            board.gems[at] = colour;
            at += 4;
        }
    }
    std::set<int> firsts;
    for (int seed = 1; seed <= 60; ++seed) {
        engine::seedRandom(seed);
        m_planner.begin(board);
        m_planner.checkdata();
        m_planner.getmaxColor();
        m_planner.addgem();
        firsts.insert(m_plan[at - 4]);
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3}));
}

} // namespace
