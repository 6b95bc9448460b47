/*
 * Finds the cells a blast reaches by testing every board cell against the blast's shape, which
 * keeps the result in index order.
 */
#include "game/board/BlastRules.h"

#include "game/board/BoardCodes.h"

#include <cstdlib>

namespace BlastRules {

namespace {

// Manhattan reach of the area blasts; -1 for the line blasts and the rest.
int areaReach(SPECIAL_BOMB_TYPE type) {
    switch (type) {
    case BOMB_AREA:
        return 2;
    case BOMB_BIG_AREA:
        return 3;
    default:
        return -1;
    }
}

} // namespace

std::vector<int> patternCells(SPECIAL_BOMB_TYPE type, int cell) {
    std::vector<int> cells;
    if (!board::isCell(cell)) {
        return cells;
    }
    const int row = board::rowOf(cell);
    const int col = board::colOf(cell);
    const int reach = areaReach(type);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (i == cell) {
            continue;
        }
        const int dy = board::rowOf(i) - row;
        const int dx = board::colOf(i) - col;
        // Area blasts are diamonds, not squares: with reach 2 the offset (1, 1) is hit and (2, 1),
        // a distance of 3, is not. Away from the edges that gives 12 cells, or 24 with reach 3.
        const bool hit = type == BOMB_COLUMN ? dx == 0
                         : type == BOMB_ROW  ? dy == 0
                                             : reach >= 0 && std::abs(dx) + std::abs(dy) <= reach;
        if (hit) {
            cells.push_back(i);
        }
    }
    return cells;
}

} // namespace BlastRules
