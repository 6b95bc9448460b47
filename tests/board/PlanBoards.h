#pragma once

// Planner boards built by hand for the tests, and an independent judge of the dealt board:
// it scans whole rows and columns for runs and tries every swap, without the rules' own line
// test.

#include "game/board/BoardCodes.h"
#include "game/board/BoardPlanner.h"

#include <array>
#include <random>

namespace rules_test {

// Every cell an ordinary cell; every piece empty.
inline PlanBoard openBoard(int colours) {
    PlanBoard board;
    board.maxColorCount = colours;
    board.bottom.fill(BOTTOM_NORMAL);
    board.matchable.fill(true);
    board.canMoveIn.fill(true);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        board.swapRight[i] = board::colOf(i) < BOARD_COLS - 1;
        board.swapDown[i] = board::rowOf(i) < BOARD_ROWS - 1;
    }
    return board;
}

// No piece may leave `cell` (a lock), so it takes part in no swap.
inline void pinCell(PlanBoard& board, int cell) {
    board.swapRight[cell] = board.swapDown[cell] = false;
    if (board::colOf(cell) > 0) {
        board.swapRight[cell - 1] = false;
    }
    if (board::rowOf(cell) > 0) {
        board.swapDown[cell - BOARD_COLS] = false;
    }
}

inline void makeHole(PlanBoard& board, int cell) {
    board.bottom[cell] = BOTTOM_NONE;
    board.top[cell] = TOP_NONE;
    board.gems[cell] = 0;
    board.matchable[cell] = board.canMoveIn[cell] = false;
    pinCell(board, cell);
}

// A board of holes only, for small hand-made layouts opened cell by cell.
inline PlanBoard holeBoard(int colours) {
    PlanBoard board = openBoard(colours);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        makeHole(board, i);
    }
    return board;
}

// Opens one cell of a hole board with a piece; a fixed piece is kept as it stands.
inline void openCell(PlanBoard& board, int cell, int code, bool fixed) {
    board.bottom[cell] = BOTTOM_NORMAL;
    board.matchable[cell] = board.canMoveIn[cell] = true;
    board.gems[cell] = code;
    board.fixedStart[cell] = fixed;
}

inline void lockCell(PlanBoard& board, int cell) {
    board.top[cell] = TOP_LOCK;
    pinCell(board, cell);
}

// A full board of random plain gems.
inline void fillRandom(PlanBoard& board, std::mt19937& rng) {
    std::uniform_int_distribution<int> colour(1, board.maxColorCount);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (board.bottom[i] != BOTTOM_NONE) {
            board.gems[i] = colour(rng);
        }
    }
}

// The board as the plan deals it.
inline std::array<int, BOARD_CELLS> dealt(const PlanBoard& board,
                                          const std::array<int, BOARD_CELLS>& plan) {
    std::array<int, BOARD_CELLS> codes{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        codes[i] = plan[i] > 0 ? plan[i] : board.gems[i];
    }
    return codes;
}

// Whether any row or column holds a run of three or more pieces of one colour.
inline bool anyLine(const std::array<int, BOARD_CELLS>& codes, const PlanBoard& board) {
    auto colourAt = [&](int row, int col) {
        const int i = row * BOARD_COLS + col;
        const int colour = codes[i] % 10;
        return codes[i] > 0 && board.matchable[i] && colour != GEM_COLOR_NONE ? colour : -1;
    };
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int col = 0; col + 2 < BOARD_COLS; ++col) {
            const int c = colourAt(row, col);
            if (c >= 0 && c == colourAt(row, col + 1) && c == colourAt(row, col + 2)) {
                return true;
            }
        }
    }
    for (int col = 0; col < BOARD_COLS; ++col) {
        for (int row = 0; row + 2 < BOARD_ROWS; ++row) {
            const int c = colourAt(row, col);
            if (c >= 0 && c == colourAt(row + 1, col) && c == colourAt(row + 2, col)) {
                return true;
            }
        }
    }
    return false;
}

// Number of swaps of two neighbouring pieces that make a line (on a board without lines).
inline int countMoves(std::array<int, BOARD_CELLS> codes, const PlanBoard& board) {
    int moves = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        for (int j : {i + 1, i + BOARD_COLS}) {
            const bool right = j == i + 1;
            if (j >= BOARD_CELLS || (right && !board.swapRight[i]) ||
                (!right && !board.swapDown[i]) || codes[i] == 0 || codes[j] == 0 ||
                !board.canMoveIn[i]) {
                continue;
            }
            std::swap(codes[i], codes[j]);
            moves += anyLine(codes, board) ? 1 : 0;
            std::swap(codes[i], codes[j]);
        }
    }
    return moves;
}

} // namespace rules_test
