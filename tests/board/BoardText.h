#pragma once

// Boards written as text for the rule tests: one string per row from the top, one character
// per column. A digit is a plain gem of that colour, '.' an empty entry; rows not given are
// empty.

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

} // namespace rules_test
