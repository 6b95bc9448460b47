#pragma once

// The move test on bitboards: whether some single swap of two neighbouring pieces makes a line.
// One bit per cell (bit i = cell i), one board per colour, so the test looks at every pair at
// once in a few dozen word operations.
//
// The live board keeps a MoveFinder in step: every change of a piece's code or of a cell's
// code reaches it (see CellCode), so a test reads no piece and no cell. It gives the same answer
// as BoardPlanner::hasMatchColor on the same board.

#include "game/board/BoardMasks.h"
#include "game/board/BoardPlanner.h"
#include "game/board/GameEnums.h"

#include <array>
#include <cstdint>

namespace moves {

using Bits = board::CellBits;

// What the test needs of a cell, which depends only on the cell's code.
struct CellAnswers {
    bool matchable = false;
    bool canMoveIn = false;
    bool out = false;                                                      // its piece may leave
    bool inLeft = false, inRight = false, inTop = false, inBottom = false; // entering edges
};

// One board as the test sees it. `colour[c]` holds the cells whose piece has colour c (any
// piece with a colour, on any cell); a colour counts toward a line only on a matchable cell.
struct Boards {
    Bits occupied = 0;  // a piece is there
    Bits canMoveIn = 0; // BlockObject::canMoveIn
    Bits matchable = 0; // BlockObject::isMatchColor
    Bits swapRight = 0; // the piece may pass to the right neighbour and back
    Bits swapDown = 0;  // ... to the lower neighbour and back
    std::array<Bits, 10> colour{};
};

// The colour a piece code lines up with (the last digit), or -1 for none.
inline int colourOf(int code) {
    const int colour = code % 10;
    return code > 0 && colour != GEM_COLOR_NONE ? colour : -1;
}

// True when some pair of neighbours i, j with both cells occupied, i able to take a piece and
// the swap allowed both ways makes a line of three at i or at j once swapped.
bool hasMove(const Boards& boards);

// The boards of a planned board: the planned code where `plan` is positive, the board's piece
// elsewhere (as BoardPlanner::hasMatchColor reads it).
Boards boardsOf(const PlanBoard& board, const std::array<int, BOARD_CELLS>& plan);

// The move test kept in step with a live board.
class MoveFinder {
public:
    MoveFinder();

    // A piece's code changed.
    void pieceChanged(int cell, int code);
    // A cell's code changed: its answers are asked again before the next test.
    void cellChanged(int cell, int code);

    // Kinds of cells and pieces as they stand now, for the per-frame passes that act on a few
    // of them only: the cells holding a piece, door entrances, magnets, spawners, and cells
    // whose top or floor has lost its last layer.
    Bits occupied() const { return m_live.occupied; }
    Bits doorEntrances() const { return m_doorEntrances; }
    Bits magnets() const { return m_magnets; }
    Bits spawners() const { return m_spawners; }
    Bits spentLayers() const { return m_spentLayers; }
    // The cells whose piece has colour `colour` (0..9), whatever its type.
    Bits piecesOfColour(int colour) const {
        return m_live.colour[static_cast<std::size_t>(colour)];
    }

    // Asks `ask(cell)` -> CellAnswers for every cell changed since the last call.
    template <class Ask> void askChangedCells(Ask ask) {
        while (m_cellsToAsk != 0) {
            const int cell = lowestCell(m_cellsToAsk);
            m_cellsToAsk &= m_cellsToAsk - 1;
            setCell(cell, ask(cell));
        }
    }

    // The test on the live board, with `plan` overriding the pieces where it is positive.
    bool hasMove(const std::array<int, BOARD_CELLS>& plan);

    static Bits bit(int cell) { return Bits{1} << cell; }

private:
    static int lowestCell(Bits bits);
    void setCell(int cell, const CellAnswers& answers);
    void updateSwaps(int cell);
    void readPlan(const std::array<int, BOARD_CELLS>& plan);

    Boards m_live; // the pieces and cells as they stand
    std::array<int, BOARD_CELLS> m_codes{};
    std::array<CellAnswers, BOARD_CELLS> m_cells{};
    Bits m_cellsToAsk = 0;
    Bits m_doorEntrances = 0;
    Bits m_magnets = 0;
    Bits m_spawners = 0;
    Bits m_spentLayers = 0;
    // The last plan seen, and its cells and colours as boards.
    std::array<int, BOARD_CELLS> m_plan{};
    Bits m_planned = 0;
    std::array<Bits, 10> m_plannedColour{};
};

} // namespace moves
