#include "game/board/BoardPlanner.h"

#include "engine/base/Random.h"
#include "game/board/BoardCodes.h"

#include <algorithm>
#include <utility>

namespace {

// A planting shape: where it must fit, the cells that must be clear, the three cells planted
// in order. Offsets are from the scanned cell i.
struct PlantShape {
    int maxCol;
    int maxRow;
    std::array<int, 6> clear;
    int clearCount;
    std::array<int, 3> planted;
};

constexpr std::array<PlantShape, BoardPlanner::kShapeCount> kShapes{{
    // 0: i . i+2 over . i+10 . -- i+10 goes up into i+1
    {6, 8, {0, 1, 2, 9, 10, 11}, 6, {0, 2, 10}},
    // 1: a column pair and a piece beside the third row -- i+19 goes left into i+18
    {7, 7, {0, 1, 9, 10, 18, 19}, 6, {0, 9, 19}},
    // 2: two, a gap, one -- i+3 goes left into i+2
    {5, BOARD_ROWS - 1, {0, 1, 2, 3, 0, 0}, 4, {0, 1, 3}},
    // 3: the same upright -- i+27 goes up into i+18
    {BOARD_COLS - 1, 6, {0, 9, 18, 27, 0, 0}, 4, {0, 9, 27}},
}};

bool isSpawner(int bottom) {
    return board::isSpawnerBottom(bottom);
}

} // namespace

int BoardPlanner::colourCount() const {
    return std::clamp(m_board->maxColorCount, 0, 6);
}

int BoardPlanner::countOf(int colour) const {
    return colour >= 1 && colour <= 6 ? m_normalCount[colour - 1] : 0;
}

void BoardPlanner::addCount(int colour, int delta) {
    // Only the six gem colours are counted.
    if (colour >= 1 && colour <= 6) {
        m_normalCount[colour - 1] += delta;
    }
}

bool BoardPlanner::isclear(int cell) const {
    const int bottom = m_board->bottom[cell];
    return m_plan[cell] == 0 && bottom != BOTTOM_NONE && bottom != BOTTOM_DIRT_SOURCE &&
           !isSpawner(bottom);
}

bool BoardPlanner::linePlanned(int cell) const {
    return MatchRules::lineAt(cell, m_values.data(), m_board->matchable);
}

bool BoardPlanner::wouldLine(int cell, int code) {
    const int saved = m_values[cell];
    m_values[cell] = code;
    const bool line = linePlanned(cell);
    m_values[cell] = saved;
    return line;
}

void BoardPlanner::insertNgem(int cell, int code) {
    m_plan[cell] = code;
    m_values[cell] = code > 0 ? code : 0;
    if (code > 0) {
        addCount(board::gemColor(code), -1);
    }
}

void BoardPlanner::unplan(int cell, bool giveBack) {
    if (giveBack && m_plan[cell] > 0) {
        addCount(board::gemColor(m_plan[cell]), 1);
    }
    m_plan[cell] = 0;
    m_values[cell] = 0;
}

int BoardPlanner::getNCAllNum() const {
    int sum = 0;
    for (int count : m_normalCount) {
        sum += count;
    }
    return sum;
}

void BoardPlanner::begin(const PlanBoard& board) {
    m_board = &board;
    m_failed = false;
}

void BoardPlanner::checkdata() {
    m_cells.clear();
    m_loose.clear();
    m_normalCount.fill(0);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int code = m_board->gems[i];
        const int bottom = m_board->bottom[i];
        const int top = m_board->top[i];
        const bool fixed = m_board->fixedStart[i];
        // Left alone unless a rule below takes the cell into the plan; a piece left alone is
        // still part of the board the line tests see.
        m_plan[i] = -1;
        m_values[i] = code;

        // 1. An empty cell joins only when the level fixed it and no lock covers it.
        if (code == 0) {
            if (fixed && top != TOP_LOCK) {
                m_cells.push_back(i);
                unplan(i, false);
            }
            continue;
        }

        const int type = board::gemType(code);
        const int colour = board::gemColor(code);
        // 2. Plain gems: held ones stay, fixed ones are kept, the rest are re-coloured.
        if (board::isPlainType(type) && colour != GEM_COLOR_NONE) {
            if ((top != TOP_NONE && top != TOP_LOCK) || isSpawner(bottom)) {
                continue;
            }
            if (fixed) {
                m_plan[i] = code;
                continue;
            }
            m_cells.push_back(i);
            addCount(colour, 1);
            unplan(i, false);
            continue;
        }

        // 3. Other pieces: loose ones are re-placed, time bombs and fixed ones kept.
        if (type == GEM_GOLD || colour == GEM_COLOR_NONE || top != TOP_NONE || isSpawner(bottom)) {
            continue;
        }
        if (!board::isTimeBomb(code) && !fixed) {
            m_cells.push_back(i);
            m_loose.push_back({code, i});
            unplan(i, false);
        } else {
            m_plan[i] = code;
        }
    }
}

void BoardPlanner::getmaxColor() {
    m_colourOrder = {1, 2, 3, 4, 5, 6};
    const int colours = colourCount();
    for (int p = 0; p < colours; ++p) {
        for (int q = p + 1; q < colours; ++q) {
            if (countOf(m_colourOrder[q]) >= countOf(m_colourOrder[p])) {
                std::swap(m_colourOrder[p], m_colourOrder[q]);
            }
        }
    }
}

int BoardPlanner::drawClearCell() {
    // Any entry of the cell list but its last.
    const int last = static_cast<int>(m_cells.size()) - 2;
    bool anyClear = false;
    for (int k = 0; k <= last && !anyClear; ++k) {
        anyClear = isclear(m_cells[k]);
    }
    if (!anyClear) {
        return -1;
    }
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int cell = m_cells[engine::randomInt(0, last)];
        if (isclear(cell)) {
            return cell;
        }
    }
    return -1;
}

int BoardPlanner::relocate(const LoosePiece& piece) {
    // Another clear cell where the piece makes no line, chosen at random among all of them.
    std::vector<int> candidates;
    for (int cell : m_cells) {
        if (isclear(cell) && !wouldLine(cell, piece.code)) {
            candidates.push_back(cell);
        }
    }
    if (!candidates.empty()) {
        return candidates[engine::randomInt(0, static_cast<int>(candidates.size()) - 1)];
    }
    // None: the piece stays where it stood, or failing that on any clear cell, so that it is
    // never lost.
    if (isclear(piece.origin)) {
        return piece.origin;
    }
    for (int cell : m_cells) {
        if (isclear(cell)) {
            return cell;
        }
    }
    return -1;
}

void BoardPlanner::checkSgem() {
    for (const LoosePiece& piece : m_loose) {
        // 1. A random clear cell of the cell list.
        int cell = drawClearCell();
        if (cell >= 0) {
            // 2. Plan the piece there: like any planned code it stands for one gem of its
            // colour, so one plain gem fewer of that colour is left to place.
            insertNgem(cell, piece.code);
            // 3. A piece that would complete a line moves on and gives its count back.
            if (!linePlanned(cell)) {
                continue;
            }
            unplan(cell, true);
        }
        cell = relocate(piece);
        if (cell >= 0) {
            insertNgem(cell, piece.code);
        }
    }
    // 4. Every loose piece has been placed.
    m_loose.clear();
}

bool BoardPlanner::SearchAddgems(int shape, int colour) {
    if (shape < 0 || shape >= kShapeCount) {
        return false;
    }
    const PlantShape& form = kShapes[shape];
    // Row 0 is never used.
    for (int i = BOARD_COLS; i < BOARD_CELLS; ++i) {
        if (board::colOf(i) > form.maxCol || board::rowOf(i) > form.maxRow) {
            continue;
        }
        bool fits = true;
        for (int k = 0; k < form.clearCount && fits; ++k) {
            fits = isclear(i + form.clear[k]);
        }
        if (!fits) {
            continue;
        }
        int planted = 0;
        for (; planted < 3; ++planted) {
            const int cell = i + form.planted[planted];
            insertNgem(cell, colour);
            if (linePlanned(cell)) {
                for (int k = 0; k <= planted; ++k) {
                    unplan(i + form.planted[k], true);
                }
                break;
            }
        }
        if (planted == 3) {
            return true;
        }
    }
    return false;
}

void BoardPlanner::addgem() {
    const int colours = colourCount();
    // Filling reaches every row, the top one included: a piece there that was taken into the
    // plan is dealt anew like any other, so it neither keeps a stale colour nor stays behind
    // as a copy of a piece re-placed elsewhere.
    // 1. Cells from the last up: the most needed colours first, from a random start among the
    // first half of them.
    for (int n = BOARD_CELLS - 1; n >= 0; --n) {
        if (getNCAllNum() <= 0 || !isclear(n)) {
            continue;
        }
        getmaxColor();
        const int start = engine::randomInt(0, colours / 2 - 1);
        for (int k = start; k < colours; ++k) {
            insertNgem(n, m_colourOrder[k]);
            if (!linePlanned(n)) {
                break;
            }
            unplan(n, true);
        }
    }
    // 2. Cells still clear take a random colour that makes no line.
    for (int n = BOARD_CELLS - 1; n >= 0; --n) {
        if (!isclear(n) || m_cells.empty()) {
            continue;
        }
        bool possible = false;
        for (int colour = 1; colour <= colours && !possible; ++colour) {
            possible = !wouldLine(n, colour);
        }
        bool placed = false;
        for (int draw = 0; possible && draw < kMaxDraws && !placed; ++draw) {
            insertNgem(n, engine::randomInt(1, colours));
            placed = !linePlanned(n);
            if (!placed) {
                // A rejected colour is not given back to its count.
                unplan(n, false);
            }
        }
        if (!placed) {
            m_failed = true;
        }
    }
}

void BoardPlanner::fillVacatedCells() {
    const int colours = colourCount();
    for (int cell : m_cells) {
        const int code = m_board->gems[cell];
        // Only a loose piece's own cell: a plain gem kept on a cell is still dealt once.
        if (code == 0 || board::isPlainType(board::gemType(code)) || !isclear(cell)) {
            continue;
        }
        // The most needed colour that makes no line there, else the most needed colour; no
        // draw is taken, so later draws stay as they were.
        getmaxColor();
        int colour = m_colourOrder[0];
        for (int k = 0; k < colours; ++k) {
            if (!wouldLine(cell, m_colourOrder[k])) {
                colour = m_colourOrder[k];
                break;
            }
        }
        insertNgem(cell, colour);
    }
}

bool BoardPlanner::plantColour(int shape) {
    const int colours = colourCount();
    bool possible = false;
    for (int colour = 1; colour <= colours && !possible; ++colour) {
        possible = countOf(colour) > 2;
    }
    if (!possible) {
        return false;
    }
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int colour = engine::randomInt(1, colours);
        if (countOf(colour) > 2) {
            // A shape that fits nowhere leaves the board to its own moves.
            SearchAddgems(shape, colour);
            return true;
        }
    }
    return false;
}

bool BoardPlanner::updateData(const PlanBoard& board, int shape, bool keepMoves) {
    begin(board);
    checkdata();
    getmaxColor();
    checkSgem();
    // Without three plain gems of one colour no move can be planted; the board then offers
    // only the moves it makes by itself, as when the shape fits nowhere.
    if (!keepMoves) {
        plantColour(shape);
    }
    addgem();
    if (m_failed) {
        fillVacatedCells();
    }
    const bool moves = !m_failed && hasMatchColor(board);
    m_board = nullptr;
    return moves;
}

bool BoardPlanner::updata(const PlanBoard& board, bool keepMoves) {
    std::vector<int> shapes{0, 1, 2, 3};
    while (!shapes.empty()) {
        const int pick = engine::randomInt(0, static_cast<int>(shapes.size()) - 1);
        if (updateData(board, shapes[pick], keepMoves)) {
            return true;
        }
        ++m_failedAttempts;
        shapes.erase(shapes.begin() + pick);
    }
    return false;
}

bool BoardPlanner::hasMatchColor(const PlanBoard& board) const {
    // The planned board, and the colour each piece would line up with on its own cell.
    std::array<int, BOARD_CELLS> values{};
    std::array<int, BOARD_CELLS> colours{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        values[i] = m_plan[i] >= 1 ? m_plan[i] : board.gems[i];
        colours[i] = MatchRules::lineColour(values[i], board.matchable[i]);
    }
    auto swapMakesLine = [&](int i, int j) {
        const int colourI = colours[i];
        const int colourJ = colours[j];
        colours[i] = MatchRules::lineColour(values[j], board.matchable[i]);
        colours[j] = MatchRules::lineColour(values[i], board.matchable[j]);
        const bool line = MatchRules::lineAtColours(i, colours.data()) ||
                          MatchRules::lineAtColours(j, colours.data());
        colours[i] = colourI;
        colours[j] = colourJ;
        return line;
    };
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (values[i] == 0 || !board.canMoveIn[i]) {
            continue;
        }
        if (board::colOf(i) < BOARD_COLS - 1 && values[i + 1] != 0 && board.swapRight[i] &&
            swapMakesLine(i, i + 1)) {
            return true;
        }
        if (board::rowOf(i) < BOARD_ROWS - 1 && values[i + BOARD_COLS] != 0 && board.swapDown[i] &&
            swapMakesLine(i, i + BOARD_COLS)) {
            return true;
        }
    }
    return false;
}

DealSchedule scheduleDeal(const std::array<int, BOARD_CELLS>& plan) {
    DealSchedule schedule;
    // 1. Clears, row by row.
    float clearDelay = 0;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        bool any = false;
        for (int col = 0; col < BOARD_COLS; ++col) {
            const int i = row * BOARD_COLS + col;
            if (plan[i] > 0) {
                schedule.clears.push_back({i, plan[i], clearDelay});
                any = true;
            }
        }
        if (any) {
            clearDelay += kDealRowDelay;
        }
    }
    // 2. Creations, row by row, after the last clear.
    float createDelay = 0;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        bool any = false;
        for (int col = 0; col < BOARD_COLS; ++col) {
            const int i = row * BOARD_COLS + col;
            if (plan[i] > 0) {
                schedule.creates.push_back({i, plan[i], clearDelay + createDelay});
                any = true;
            }
        }
        if (any) {
            createDelay += kDealRowDelay;
        }
    }
    return schedule;
}
