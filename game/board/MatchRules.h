#pragma once

// Lines and match shapes on plain arrays of codes. The rules engine takes a snapshot of the
// board (codes, or colours of the pieces that may match) and asks these functions; nothing
// here touches a piece or a sprite.

#include "game/board/GameEnums.h"

#include <array>
#include <vector>

namespace MatchRules {

using CellFlags = std::array<bool, BOARD_CELLS>;
using CellCodes = std::array<int, BOARD_CELLS>;

// Line test on an array of gem codes: the piece at `index` would stand in a horizontal or
// vertical line of at least three of its colour. Only colours are compared; entries <= 0 never
// match; a cell whose flag in `matchable` is false, or a colourless piece, breaks a line.
bool lineAt(int index, const int* values, const CellFlags& matchable);

// The same test on colours already decoded: `colours[i]` is the colour of the piece on i when
// it can line up there (a piece with a colour, on a cell that allows matching), else -1.
bool lineAtColours(int index, const int* colours);
// The entry of `colours` for a piece `code` on a cell that does or does not allow matching.
inline int lineColour(int code, bool matchable) {
    const int colour = code % 10;
    return matchable && code > 0 && colour != GEM_COLOR_NONE ? colour : -1;
}

// The shape a flood step sees at one cell, from the lengths of its vertical and horizontal
// runs (0 when shorter than 3).
enum class Shape { NONE, CROSS, FIVE, COLUMN_FOUR, ROW_FOUR };
Shape classify(int verticalLength, int horizontalLength);

// Code of the special gem a shape leaves behind, for a match of `colour`; 0 for NONE. The
// colour bomb of a five is colourless.
int specialGemCode(Shape shape, int colour);

struct ShapeFound {
    Shape shape = Shape::NONE;
    int pos = -1; // the cell the flood examined when it saw the shape
};

// The flood search of one landing check. `colours[i]` is the colour of the piece on i when it
// may take part in a match now (its cell allows matching; it is not empty, moving, a bee's
// target or colourless), else 0.
class MatchFinder {
public:
    // Empties the visited, clear and special lists and takes the colours to search.
    void reset(const CellCodes& colours);
    // One flood step from `cell` (recursive through every run it finds).
    void matchColor(int cell);
    // Keeps only the crossings when two or more shapes were found.
    void keepCrossingsIfSeveral();

    bool isVisited(int cell) const;
    const std::vector<int>& visited() const { return m_visited; }
    // Cells to destroy, each once, in the order the runs were found.
    const std::vector<int>& clearList() const { return m_clear; }
    const std::vector<ShapeFound>& specials() const { return m_specials; }
    void clearLists();
    // Adds cells to the clear list, each once.
    void addClear(const std::vector<int>& cells);

private:
    bool joins(int from, int to) const;
    void addClear(const int* cells, int count);

    CellCodes m_colours{};
    std::array<bool, BOARD_CELLS> m_visitedFlag{};
    std::vector<int> m_visited;
    std::vector<int> m_clear;
    std::array<bool, BOARD_CELLS> m_clearFlag{};
    std::vector<ShapeFound> m_specials;
};

} // namespace MatchRules
