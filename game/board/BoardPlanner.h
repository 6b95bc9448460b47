#pragma once

// The board planner: decides which piece goes on which cell whenever the board is dealt anew
// (the first deal of a level and every shuffle). It keeps pieces that are held in place or
// were given exactly by the level, re-colours the plain gems, re-places the other loose
// pieces so that no line of three exists and, when asked, plants three gems of one colour one
// swap away from a line. It works only on integer arrays: nothing on the board changes until
// the rules engine deals the plan.

#include "game/board/GameEnums.h"
#include "game/board/MatchRules.h"

#include <array>
#include <vector>

// What the planner needs to know of the board, read from the cells and pieces before a
// planning (the rules engine builds it; tests build it by hand).
struct PlanBoard {
    std::array<int, BOARD_CELLS> gems{};   // gem code on each cell, 0 = empty
    std::array<int, BOARD_CELLS> bottom{}; // BLOCK_BOTTOM_TYPE of each cell
    std::array<int, BOARD_CELLS> top{};    // BLOCK_TOP_TYPE of each cell
    MatchRules::CellFlags fixedStart{};    // the level's starting piece is kept exactly
    MatchRules::CellFlags matchable{};     // BlockObject::isMatchColor
    MatchRules::CellFlags canMoveIn{};     // BlockObject::canMoveIn
    MatchRules::CellFlags swapRight{};     // a piece may pass to the right neighbour and back
    MatchRules::CellFlags swapDown{};      // ... to the lower neighbour and back
    int maxColorCount = 6;
};

class BoardPlanner {
public:
    // Draws of one loop (a cell for a loose piece, a colour to plant, a colour for a hemmed
    // cell) before the planner gives up on it.
    static constexpr int kMaxDraws = 256;
    static constexpr int kShapeCount = 4;

    // The planner writes its plan into `plan`: per cell -1 = left alone, 0 = to be planned,
    // > 0 = the planned gem code.
    explicit BoardPlanner(std::array<int, BOARD_CELLS>& plan) : m_plan(plan) {}

    // Whole planning: up to four attempts, each with a planting shape drawn from those not
    // tried yet. With `keepMoves` false a move is planted. True when the planned board offers
    // at least one move.
    bool updata(const PlanBoard& board, bool keepMoves);
    // One planning attempt with the given shape.
    bool updateData(const PlanBoard& board, int shape, bool keepMoves);

    // Whether some single swap of two neighbouring pieces makes a line, judged on the planned
    // board: the planned code where the plan is positive, the piece on the board elsewhere.
    bool hasMatchColor(const PlanBoard& board) const;

    // -- steps of an attempt, on the board last handed to `begin`
    void begin(const PlanBoard& board);
    void checkdata();
    void getmaxColor();
    void checkSgem();
    bool SearchAddgems(int shape, int colour);
    void addgem();
    // After a failed attempt: a cell that a loose piece left for another cell and that was
    // given no colour takes a plain gem, so that the piece is not dealt twice.
    void fillVacatedCells();
    void insertNgem(int cell, int code);
    int getNCAllNum() const;
    // The cell's plan is 0 and its bottom kind can hold a dealt piece.
    bool isclear(int cell) const;
    // A step gave up after kMaxDraws draws, or a cell could take no colour without a line.
    bool attemptFailed() const { return m_failed; }
    // Attempts of whole plannings that failed since the planner was made.
    int failedAttempts() const { return m_failedAttempts; }

    // -- state, for the rules engine and tests
    const std::array<int, BOARD_CELLS>& plan() const { return m_plan; }
    void clearPlan() { m_plan.fill(0); }
    // Plain gems of colour c still to place, at index c - 1.
    const std::array<int, 6>& normalCount() const { return m_normalCount; }
    const std::array<int, 6>& colourOrder() const { return m_colourOrder; }
    const std::vector<int>& cellList() const { return m_cells; }

private:
    struct LoosePiece {
        int code = 0;
        int origin = -1; // the cell it stood on
    };

    int colourCount() const;
    int countOf(int colour) const;
    void addCount(int colour, int delta);
    // The line test on the board as planned so far.
    bool linePlanned(int cell) const;
    bool wouldLine(int cell, int code);
    void unplan(int cell, bool giveBack);
    int drawClearCell();
    int relocate(const LoosePiece& piece);
    bool plantColour(int shape);

    std::array<int, BOARD_CELLS>& m_plan;
    const PlanBoard* m_board = nullptr;
    // The board as it will be dealt, as far as it is known: planned codes, the codes of pieces
    // left alone, 0 for cells still to plan. Line tests read this.
    std::array<int, BOARD_CELLS> m_values{};
    std::array<int, 6> m_normalCount{};
    std::array<int, 6> m_colourOrder{1, 2, 3, 4, 5, 6};
    std::vector<int> m_cells;
    std::vector<LoosePiece> m_loose;
    bool m_failed = false;
    int m_failedAttempts = 0;
};

// When a shuffle clears each re-planned piece and makes it anew: row by row from the top,
// kDealRowDelay apart for the rows that change; the creations begin after the last clear.
constexpr float kDealRowDelay = 0.2f;
struct DealStep {
    int pos = -1;
    int code = 0;
    float delay = 0;
};
struct DealSchedule {
    std::vector<DealStep> clears;
    std::vector<DealStep> creates;
};
DealSchedule scheduleDeal(const std::array<int, BOARD_CELLS>& plan);
