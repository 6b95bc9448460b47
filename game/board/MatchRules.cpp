/*
 * Finds lines of three or more equal colours on the board and names the special gem a larger shape
 * leaves. lineAt and lineAtColours only answer whether one cell stands in a line, one on gem codes
 * and the other on bare colours. MatchFinder collects whole groups: reset loads the colours, then
 * matchColor floods from a cell, gathering the cells to clear and the shapes found. These lists
 * grow across calls until clearLists or reset empties them, and keepCrossingsIfSeveral then thins
 * the shapes.
 */
#include "game/board/MatchRules.h"

#include "game/board/BoardCodes.h"

#include <algorithm>

namespace MatchRules {

namespace {

// Cells of the same colour as `colour` walking from `index` in `dir`, at most two.
int sameColourRun(int index, DIRECTION_TYPE dir, int colour, const int* values,
                  const CellFlags& matchable) {
    int count = 0;
    int cell = index;
    for (int step = 0; step < 2; ++step) {
        cell = board::neighbour(cell, dir);
        // The test for a negative cell must stay first, since the others use it as an index. The
        // first cell that fails ends the walk, so a gap is never jumped.
        if (cell < 0 || !matchable[cell] || values[cell] <= 0 ||
            board::gemColor(values[cell]) != colour) {
            break;
        }
        ++count;
    }
    return count;
}

} // namespace

// Colourless pieces never form a line, even with each other. Two cells each way are enough: a
// neighbour on the left and one on the right already give 1 + 1 + 1 = 3.
bool lineAt(int index, const int* values, const CellFlags& matchable) {
    if (!board::isCell(index) || values[index] <= 0 || !matchable[index]) {
        return false;
    }
    const int colour = board::gemColor(values[index]);
    if (colour == GEM_COLOR_NONE) {
        return false;
    }
    if (1 + sameColourRun(index, DIR_LEFT, colour, values, matchable) +
            sameColourRun(index, DIR_RIGHT, colour, values, matchable) >=
        3) {
        return true;
    }
    return 1 + sameColourRun(index, DIR_UP, colour, values, matchable) +
               sameColourRun(index, DIR_DOWN, colour, values, matchable) >=
           3;
}

// A negative value forms no line, but 0 is compared like any other colour here, unlike in
// MatchFinder. There is no matchable test, so the caller's array alone decides which cells count.
bool lineAtColours(int index, const int* colours) {
    if (!board::isCell(index) || colours[index] < 0) {
        return false;
    }
    const int colour = colours[index];
    const int row = board::rowOf(index);
    const int col = board::colOf(index);
    // Up to two cells each way along the row, then along the column.
    int count = 1;
    // The column bound is tested before the array is read and stops the walk from wrapping into
    // the row above. At column 1 it looks at column 0 and ends there.
    for (int c = col - 1; c >= 0 && c >= col - 2 && colours[index - (col - c)] == colour; --c) {
        ++count;
    }
    for (int c = col + 1; c < BOARD_COLS && c <= col + 2 && colours[index + (c - col)] == colour;
         ++c) {
        ++count;
    }
    if (count >= 3) {
        return true;
    }
    // The count starts again, because two in the row and two in the column are not a line.
    count = 1;
    for (int r = row - 1;
         r >= 0 && r >= row - 2 && colours[index - (row - r) * BOARD_COLS] == colour; --r) {
        ++count;
    }
    for (int r = row + 1;
         r < BOARD_ROWS && r <= row + 2 && colours[index + (r - row) * BOARD_COLS] == colour; ++r) {
        ++count;
    }
    return count >= 3;
}

// The order decides mixed cases: a vertical run of 5 crossing a horizontal one of 3 is CROSS, not
// FIVE. A lone run of 3 gives NONE, so it is cleared without leaving a special gem.
Shape classify(int verticalLength, int horizontalLength) {
    if (verticalLength >= 3 && horizontalLength >= 3) {
        return Shape::CROSS;
    }
    if (verticalLength >= 5 || horizontalLength >= 5) {
        return Shape::FIVE;
    }
    if (verticalLength == 4) {
        return Shape::COLUMN_FOUR;
    }
    if (horizontalLength == 4) {
        return Shape::ROW_FOUR;
    }
    return Shape::NONE;
}

// FIVE ignores `colour` and gives a colourless piece. A result of 0 means that no special gem is
// made.
int specialGemCode(Shape shape, int colour) {
    switch (shape) {
    case Shape::CROSS:
        return board::makeGem(GEM_AREA, colour);
    case Shape::FIVE:
        return board::makeGem(GEM_MAGIC, GEM_COLOR_NONE);
    case Shape::COLUMN_FOUR:
        // Four stacked pieces leave the gem that clears across them: a row gem.
        return board::makeGem(GEM_LINE_ROW, colour);
    case Shape::ROW_FOUR:
        return board::makeGem(GEM_LINE_COLUMN, colour);
    case Shape::NONE:
        break;
    }
    return 0;
}

void MatchFinder::reset(const CellCodes& colours) {
    m_colours = colours;
    clearLists();
}

// Keeps the colours, so another search can run on the same board. Each list and its flag array
// must be emptied together, or cells would be skipped as already seen.
void MatchFinder::clearLists() {
    m_visited.clear();
    m_visitedFlag.fill(false);
    m_clear.clear();
    m_clearFlag.fill(false);
    m_specials.clear();
}

bool MatchFinder::isVisited(int cell) const {
    return board::isCell(cell) && m_visitedFlag[cell];
}

// Does no bounds check, so both cells must be on the board. Colour 0 joins nothing, not even
// another 0.
bool MatchFinder::joins(int from, int to) const {
    return m_colours[to] != 0 && m_colours[to] == m_colours[from];
}

void MatchFinder::addClear(const std::vector<int>& cells) {
    addClear(cells.data(), static_cast<int>(cells.size()));
}

// The flags keep each cell in the list once, in the order first added, although the crossing cell
// is in both runs and the flood meets the same run again from its other cells.
void MatchFinder::addClear(const int* cells, int count) {
    for (int k = 0; k < count; ++k) {
        const int cell = cells[k];
        if (!m_clearFlag[cell]) {
            m_clearFlag[cell] = true;
            m_clear.push_back(cell);
        }
    }
}

void MatchFinder::matchColor(int cell) {
    // 1. Each cell is examined once per search.
    if (!board::isCell(cell) || m_visitedFlag[cell]) {
        return;
    }
    // Marked before the recursion below, which is what ends it: neighbours in a run call back into
    // each other, and the second visit returns at once. Cells of colour 0 are marked as well.
    m_visitedFlag[cell] = true;
    m_visited.push_back(cell);

    // 2. Only a piece that may match now starts runs.
    if (m_colours[cell] == 0) {
        return;
    }

    // 3. Runs through the cell: left then right, up then down.
    struct Run {
        // A run stays within one row or column and holds the starting cell once, so the longer
        // board side is room enough.
        std::array<int, std::max(BOARD_ROWS, BOARD_COLS)> cells{};
        int size = 0;
    };
    // The starting cell comes first, then each side outwards. From column 2 of a run over columns
    // 0 to 4, the order is 2, 1, 0, 3, 4.
    auto run = [&](DIRECTION_TYPE first, DIRECTION_TYPE second) {
        Run found;
        found.cells[found.size++] = cell;
        for (DIRECTION_TYPE dir : {first, second}) {
            for (int next = board::neighbour(cell, dir); next >= 0 && joins(cell, next);
                 next = board::neighbour(next, dir)) {
                found.cells[found.size++] = next;
            }
        }
        // 4. A run shorter than three is no run.
        if (found.size < 3) {
            found.size = 0;
        }
        return found;
    };
    const Run horizontal = run(DIR_LEFT, DIR_RIGHT);
    const Run vertical = run(DIR_UP, DIR_DOWN);

    // 5. Vertical run first, then the horizontal one.
    addClear(vertical.cells.data(), vertical.size);
    addClear(horizontal.cells.data(), horizontal.size);

    // 6-7. A crossing always counts; a straight shape only when it is the first one found.
    const Shape shape = classify(vertical.size, horizontal.size);
    // A row of four is seen again from each of its cells, and the test for an empty list keeps it
    // from being recorded four times. A crossing met later in the flood is still added, so both
    // may be listed until keepCrossingsIfSeveral runs.
    if (shape == Shape::CROSS || (shape != Shape::NONE && m_specials.empty())) {
        m_specials.push_back({shape, cell});
    }

    // 8. Flood on through every cell of both runs.
    for (int k = 0; k < vertical.size; ++k) {
        matchColor(vertical.cells[k]);
    }
    for (int k = 0; k < horizontal.size; ++k) {
        matchColor(horizontal.cells[k]);
    }
}

// A straight shape is recorded only into an empty list, so among two or more entries only the
// first can be straight and at least one crossing remains. A single entry is kept whatever its
// shape.
void MatchFinder::keepCrossingsIfSeveral() {
    if (m_specials.size() < 2) {
        return;
    }
    std::vector<ShapeFound> crossings;
    for (const ShapeFound& found : m_specials) {
        if (found.shape == Shape::CROSS) {
            crossings.push_back(found);
        }
    }
    m_specials = std::move(crossings);
}

} // namespace MatchRules
