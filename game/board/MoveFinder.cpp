#include "game/board/MoveFinder.h"

#include "game/board/BoardCodes.h"

namespace moves {

namespace {

constexpr int COLS = BOARD_COLS;

template <class Pred> constexpr Bits cellsWhere(Pred pred) {
    Bits bits = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (pred(i % COLS)) {
            bits |= Bits{1} << i;
        }
    }
    return bits;
}

constexpr Bits ALL = (Bits{1} << BOARD_CELLS) - 1;
constexpr Bits COL_FROM_1 = cellsWhere([](int col) { return col >= 1; });
constexpr Bits COL_FROM_2 = cellsWhere([](int col) { return col >= 2; });
constexpr Bits COL_TO_7 = cellsWhere([](int col) { return col <= COLS - 2; });
constexpr Bits COL_TO_6 = cellsWhere([](int col) { return col <= COLS - 3; });

// Cells x whose two neighbours on one side, or one on each side, are in `b`: the three ways x
// stands in a line of three along its row, then along its column. Bit x of (b << 1) is cell x-1.
Bits twoLeft(Bits b) {
    return (b << 1) & (b << 2) & COL_FROM_2;
}
Bits twoRight(Bits b) {
    return (b >> 1) & (b >> 2) & COL_TO_6;
}
Bits leftAndRight(Bits b) {
    return (b << 1) & (b >> 1) & COL_FROM_1 & COL_TO_7;
}
Bits twoAbove(Bits b) {
    return (b << COLS) & (b << 2 * COLS) & ALL;
}
Bits twoBelow(Bits b) {
    return (b >> COLS) & (b >> 2 * COLS);
}
Bits aboveAndBelow(Bits b) {
    return (b << COLS) & (b >> COLS) & ALL;
}

} // namespace

namespace {

// The test, with the cells of `planned` holding the pieces of `plannedColour` instead.
bool hasMoveWith(const Boards& boards, Bits planned, const std::array<Bits, 10>& plannedColour) {
    const Bits occupied = boards.occupied | planned;
    const Bits legalRight =
        occupied & boards.canMoveIn & (occupied >> 1) & boards.swapRight & COL_TO_7;
    const Bits legalDown = occupied & boards.canMoveIn & (occupied >> COLS) & boards.swapDown;
    // Per pair (bit i = the pair of i with its right or lower neighbour j), colour by colour:
    // the swap lines up at j with i's colour or at i with j's, and the line at j does not run
    // through i, which holds the other colour once swapped. A swap of two pieces of one colour
    // changes nothing: it lines up where a line stands already, also one through both.
    for (std::size_t c = 0; c < boards.colour.size(); ++c) {
        const Bits pieces = (boards.colour[c] & ~planned) | plannedColour[c];
        if (pieces == 0) {
            continue;
        }
        const Bits lined = pieces & boards.matchable;
        const Bits inRow = twoLeft(lined) | twoRight(lined) | leftAndRight(lined);
        const Bits inColumn = twoAbove(lined) | twoBelow(lined) | aboveAndBelow(lined);
        const Bits lines = lined & (inRow | inColumn);

        const Bits fromLeft = (pieces << 1) & boards.matchable & (twoRight(lined) | inColumn);
        const Bits fromRight = (pieces >> 1) & boards.matchable & (twoLeft(lined) | inColumn);
        const Bits sameRight = pieces & (pieces >> 1);
        const Bits hitRight = (fromLeft >> 1) | fromRight | (sameRight & (lines | (lines >> 1)));

        const Bits fromAbove = (pieces << COLS) & boards.matchable & (twoBelow(lined) | inRow);
        const Bits fromBelow = (pieces >> COLS) & boards.matchable & (twoAbove(lined) | inRow);
        const Bits sameDown = pieces & (pieces >> COLS);
        const Bits hitDown =
            (fromAbove >> COLS) | fromBelow | (sameDown & (lines | (lines >> COLS)));

        if (((hitRight & legalRight) | (hitDown & legalDown)) != 0) {
            return true;
        }
    }
    return false;
}

constexpr std::array<Bits, 10> NO_COLOURS{};

} // namespace

bool hasMove(const Boards& boards) {
    return hasMoveWith(boards, 0, NO_COLOURS);
}

Boards boardsOf(const PlanBoard& board, const std::array<int, BOARD_CELLS>& plan) {
    Boards boards;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const Bits bit = MoveFinder::bit(i);
        const int value = plan[i] >= 1 ? plan[i] : board.gems[i];
        if (value != 0) {
            boards.occupied |= bit;
        }
        if (const int colour = colourOf(value); colour >= 0) {
            boards.colour[colour] |= bit;
        }
        boards.canMoveIn |= board.canMoveIn[i] ? bit : 0;
        boards.matchable |= board.matchable[i] ? bit : 0;
        boards.swapRight |= board.swapRight[i] ? bit : 0;
        boards.swapDown |= board.swapDown[i] ? bit : 0;
    }
    return boards;
}

// -- the live board ---------------------------------------------------------------------------

MoveFinder::MoveFinder() : m_cellsToAsk(ALL) {}

int MoveFinder::lowestCell(Bits bits) {
    const auto low = static_cast<std::uint64_t>(bits);
    return low != 0 ? __builtin_ctzll(low)
                    : 64 + __builtin_ctzll(static_cast<std::uint64_t>(bits >> 64));
}

void MoveFinder::pieceChanged(int cell, int code) {
    const Bits here = bit(cell);
    if (const int colour = colourOf(m_codes[cell]); colour >= 0) {
        m_live.colour[colour] &= ~here;
    }
    m_codes[cell] = code;
    if (const int colour = colourOf(code); colour >= 0) {
        m_live.colour[colour] |= here;
    }
    m_live.occupied = code != 0 ? m_live.occupied | here : m_live.occupied & ~here;
}

void MoveFinder::cellChanged(int cell, int code) {
    m_cellsToAsk |= bit(cell);
    const Bits here = bit(cell);
    auto follow = [here](Bits& bits, bool on) { bits = on ? bits | here : bits & ~here; };
    const int bottom = board::blockBottom(code);
    follow(m_doorEntrances, bottom == BOTTOM_DOOR_IN);
    follow(m_magnets, bottom == BOTTOM_MAGNET);
    follow(m_spawners, board::isSpawnerBottom(bottom));
    const bool topSpent =
        board::blockTop(code) != TOP_NONE && board::blockField(code, board::FIELD_TOP_NUM) == 0;
    const bool midSpent = board::blockField(code, board::FIELD_MID_TYPE) != MID_NONE &&
                          board::blockField(code, board::FIELD_MID_NUM) == 0;
    follow(m_spentLayers, topSpent || midSpent);
}

void MoveFinder::setCell(int cell, const CellAnswers& answers) {
    m_cells[cell] = answers;
    const Bits here = bit(cell);
    m_live.matchable = answers.matchable ? m_live.matchable | here : m_live.matchable & ~here;
    m_live.canMoveIn = answers.canMoveIn ? m_live.canMoveIn | here : m_live.canMoveIn & ~here;
    // A swap needs the passage both ways, so the pairs with the left and upper neighbours
    // change too.
    if (cell % COLS > 0) {
        updateSwaps(cell - 1);
    }
    if (cell >= COLS) {
        updateSwaps(cell - COLS);
    }
    updateSwaps(cell);
}

void MoveFinder::updateSwaps(int cell) {
    const CellAnswers& here = m_cells[cell];
    const Bits mine = bit(cell);
    m_live.swapRight &= ~mine;
    m_live.swapDown &= ~mine;
    if (cell % COLS < COLS - 1) {
        const CellAnswers& right = m_cells[cell + 1];
        if (here.out && right.inLeft && right.out && here.inRight) {
            m_live.swapRight |= mine;
        }
    }
    if (cell + COLS < BOARD_CELLS) {
        const CellAnswers& down = m_cells[cell + COLS];
        if (here.out && down.inTop && down.out && here.inBottom) {
            m_live.swapDown |= mine;
        }
    }
}

void MoveFinder::readPlan(const std::array<int, BOARD_CELLS>& plan) {
    m_plan = plan;
    m_planned = 0;
    m_plannedColour.fill(0);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (plan[i] >= 1) {
            m_planned |= bit(i);
            if (const int colour = colourOf(plan[i]); colour >= 0) {
                m_plannedColour[colour] |= bit(i);
            }
        }
    }
}

bool MoveFinder::hasMove(const std::array<int, BOARD_CELLS>& plan) {
    if (plan != m_plan) {
        readPlan(plan);
    }
    return hasMoveWith(m_live, m_planned, m_plannedColour);
}

} // namespace moves
