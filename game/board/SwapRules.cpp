/*
 * Works out swap results, crossed edges and touched cells from its arguments alone, keeping no
 * state. Piece codes are split into a type and a colour, and a combined piece is rebuilt as a
 * colour plus ten times a type. The two pair functions return no value when the pair is not in
 * their table, so a caller can try one after the other. The neighbour test rests on the edge
 * function, so both share one idea of adjacency.
 */
#include "game/board/SwapRules.h"

#include "game/board/BoardCodes.h"

namespace SwapRules {

namespace {

bool isLine(int type) {
    return type == GEM_LINE_COLUMN || type == GEM_LINE_ROW;
}

Combination bothGoOff(int codeA, int typeOffset, int codeB) {
    // The selected cell carries the combined blast; the other piece goes off as a plain gem.
    return {board::gemColor(codeA) + typeOffset, board::gemColor(codeB), true, true};
}

} // namespace

std::optional<Combination> specialPair(int codeA, int codeB) {
    const int typeA = board::gemType(codeA);
    const int typeB = board::gemType(codeB);
    if (isLine(typeA) && isLine(typeB)) {
        return bothGoOff(codeA, GEM_CROSS * 10, codeB);
    }
    if ((isLine(typeA) && typeB == GEM_AREA) || (typeA == GEM_AREA && isLine(typeB))) {
        return bothGoOff(codeA, GEM_LINE_AREA * 10, codeB);
    }
    if (typeA == GEM_AREA && typeB == GEM_AREA) {
        return bothGoOff(codeA, GEM_AREA_AREA * 10, codeB);
    }
    return std::nullopt;
}

std::optional<Combination> magicPair(int codeA, int codeB) {
    // A code of 0 on either side is refused before any type or colour is read from it.
    if (codeA == 0 || codeB == 0) {
        return std::nullopt;
    }
    const int typeA = board::gemType(codeA);
    const int typeB = board::gemType(codeB);
    const int colourA = board::gemColor(codeA);
    const int colourB = board::gemColor(codeB);
    // With the bomb on a, cell a takes the partner's colour and is destroyed, while b keeps its
    // code and is left unmarked. Only two bombs together mark both cells.
    if (typeA == GEM_MAGIC) {
        if (isLine(typeB)) {
            return Combination{colourB + GEM_MAGIC_LINE * 10, codeB, true, false};
        }
        if (typeB == GEM_AREA) {
            return Combination{colourB + GEM_MAGIC_AREA * 10, codeB, true, false};
        }
        if (typeB == GEM_MAGIC) {
            return Combination{colourA + GEM_MAGIC_MAGIC * 10, codeB, true, true};
        }
        // Tested last because the line and area cases above also use a colour; placed earlier,
        // this test would catch those pieces as plain coloured ones.
        if (colourB != GEM_COLOR_NONE) {
            return Combination{colourB + GEM_MAGIC_COLOR * 10, codeB, true, false};
        }
        return std::nullopt;
    }
    // The mirrored case, with the bomb on b. Two bombs do not reach it, since the branch above has
    // already returned for them.
    if (typeB == GEM_MAGIC) {
        if (isLine(typeA)) {
            return Combination{codeA, colourA + GEM_MAGIC_LINE * 10, false, true};
        }
        if (typeA == GEM_AREA) {
            return Combination{codeA, colourA + GEM_MAGIC_AREA * 10, false, true};
        }
        if (colourA != GEM_COLOR_NONE) {
            return Combination{codeA, colourA + GEM_MAGIC_COLOR * 10, false, true};
        }
    }
    return std::nullopt;
}

int enteringEdge(int from, int to) {
    // An index off the board gives 0, so areNeighbours is false for it as well.
    if (!board::isCell(from) || !board::isCell(to)) {
        return 0;
    }
    if (to == board::neighbour(from, DIR_UP)) {
        return ROPE_DOWN;
    }
    if (to == board::neighbour(from, DIR_DOWN)) {
        return ROPE_UP;
    }
    if (to == board::neighbour(from, DIR_RIGHT)) {
        return ROPE_LEFT;
    }
    if (to == board::neighbour(from, DIR_LEFT)) {
        return ROPE_RIGHT;
    }
    return 0;
}

bool areNeighbours(int a, int b) {
    return enteringEdge(a, b) != 0;
}

int cellAtPoint(const engine::Vec2& point, const TouchFrame& frame) {
    // Written as a negated comparison so that a NaN size is turned away together with zero and
    // negative ones before the divisions.
    if (!(frame.cellSize > 0)) {
        return -1;
    }
    const engine::Vec2 screen = point + frame.shift;
    // Half a cell is added because the origin is the centre of cell 0, not its corner. With a cell
    // size of 80 and a point 100 to the right of the origin, (100 + 40) / 80 = 1.75, which becomes
    // column 1. The row subtraction is the other way round because rows count downwards while y
    // grows upwards.
    const float colF = (screen.x - frame.origin.x + frame.cellSize / 2) / frame.cellSize;
    const float rowF = (frame.origin.y - screen.y + frame.cellSize / 2) / frame.cellSize;
    // Truncation toward zero, as the board has always measured touches: anything above -1
    // and below the board's size names a cell.
    if (!(colF > -1 && colF < BOARD_COLS && rowF > -1 && rowF < BOARD_ROWS)) {
        return -1;
    }
    const int col = static_cast<int>(colF);
    const int row = static_cast<int>(rowF);
    return row * BOARD_COLS + col;
}

} // namespace SwapRules
