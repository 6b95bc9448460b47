#pragma once

// Boards written as text for the rule tests: one string per row from the top, one character
// per column. A digit is a plain gem of that colour, '.' an empty entry; rows not given are
// empty.

#include "game/board/BoardCodes.h"
#include "game/board/GameEnums.h"

#include <array>
#include <initializer_list>
#include <string>

namespace rules_test {

using Codes = std::array<int, BOARD_CELLS>;

inline Codes codesFromRows(std::initializer_list<std::string> rows) {
    Codes codes{};
    int row = 0;
    for (const std::string& text : rows) {
        for (int col = 0; col < BOARD_COLS && col < static_cast<int>(text.size()); ++col) {
            const char c = text[col];
            codes[row * BOARD_COLS + col] = c >= '0' && c <= '9' ? c - '0' : 0;
        }
        ++row;
    }
    return codes;
}

constexpr int cell(int row, int col) {
    return row * BOARD_COLS + col;
}

// An ordinary cell with a rope on every edge: its piece matches but never moves, so a board
// of them keeps every piece where a test put it.
constexpr int kFrozenBlock =
    board::makeBlock(BOTTOM_ROPE, ROPE_UP | ROPE_RIGHT | ROPE_DOWN | ROPE_LEFT);

// Colour of a checkerboard of two colours: no line anywhere.
constexpr int checkerColour(int index, int even, int odd) {
    return (board::rowOf(index) + board::colOf(index)) % 2 == 0 ? even : odd;
}

} // namespace rules_test
