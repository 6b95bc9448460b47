#pragma once

// Pure parts of the player's exchange: the swap-combination table, the edge a piece crosses
// between neighbours, and the conversion of a touch point into a cell.

#include "engine/base/Geometry.h"
#include "game/board/GameEnums.h"

#include <optional>

namespace SwapRules {

// What an exchange of two pieces does when the table covers the pair: the new codes of both
// cells and which of them are destroyed, in the order a, then b.
struct Combination {
    int codeA = 0;
    int codeB = 0;
    bool destroyA = false;
    bool destroyB = false;
};

// Two line or area gems swapped together (the selected piece on a, the other on b).
std::optional<Combination> specialPair(int codeA, int codeB);
// A colour bomb swapped with a line, area or colour-bomb gem, or with any coloured piece.
std::optional<Combination> magicPair(int codeA, int codeB);

// The edge of `to` that a piece crosses when it passes from `from` to `to`: ROPE_DOWN when
// `to` is directly above, ROPE_UP when directly below, ROPE_LEFT when directly to the right,
// ROPE_RIGHT when directly to the left; 0 when the two cells are not neighbours.
int enteringEdge(int from, int to);

// Two cell indices are neighbours on the board (the last cell of a row and the first of the
// next are not).
bool areNeighbours(int a, int b);

// Layout values the touch conversion needs.
struct TouchFrame {
    engine::Vec2 shift;  // added to the touch to reach screen space (board area centre x,
                         // screen centre y)
    engine::Vec2 origin; // centre of cell 0
    float cellSize = 0;
};

// Cell under a touch given in the game scene's coordinates; -1 when off the board.
int cellAtPoint(const engine::Vec2& point, const TouchFrame& frame);

} // namespace SwapRules
