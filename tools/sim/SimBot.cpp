/*
 * Finds and values the exchanges open to the simulated player and picks one of them.
 * legalExchanges copies the board's codes into arrays, tries neighbouring pairs there and has
 * lookAhead fill in the gains; pickExchange then draws from that list. bestHammerCell rates single
 * cells with the same goal count. The board must be set up in GameBase before either board
 * function runs.
 */
#include "tools/sim/SimBot.h"

#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/MatchRules.h"
#include "game/board/SwapRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sim {

namespace {

using Codes = std::array<int, BOARD_CELLS>;

// A goal that was never set has target 0 and counts as closed, as does one already reached.
bool goalOpen(const GameBase& base, int slot) {
    return base.m_winTarget[slot] > base.m_winCurrent[slot];
}

// Goal units a destroyed piece on `cell` (code `code`) and its splash would bring.
double goalOf(const GameBase& base, int cell, int code) {
    double units = 0;
    // Colour goals are indexed by colour code minus one, so codes outside the six colours are
    // turned away before the index is used.
    const int colour = board::gemColor(code);
    if (colour >= GEM_COLOR_1 && colour <= GEM_COLOR_6 && goalOpen(base, colour - 1)) {
        units += 1;
    }
    const BlockObject* block = base.block(cell);
    const BLOCK_TOP_TYPE top = block->getTopType();
    // Lock and floor together add at most one unit. A piece of a wanted colour on a wanted lock
    // beside one wanted stone gives 1 + 1 + 0.5 = 2.5.
    if ((top == TOP_LOCK && goalOpen(base, WIN_LOCK)) ||
        (block->getMidType() == MID_FLOOR && goalOpen(base, WIN_FLOOR))) {
        units += 1;
    }
    // A match splashes its neighbours' stones and viruses.
    for (DIRECTION_TYPE dir : {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN}) {
        const int side = board::neighbour(cell, dir);
        if (side < 0) {
            continue;
        }
        const BLOCK_TOP_TYPE sideTop = base.block(side)->getTopType();
        if ((sideTop == TOP_STONE && goalOpen(base, WIN_STONE)) ||
            (sideTop == TOP_VIRUS && goalOpen(base, WIN_VIRUS))) {
            // Half a unit, because the neighbour is only splashed. A stone beside two cleared
            // cells is met once from each and adds 1 in total.
            units += 0.5;
        }
    }
    return units;
}

// The colour a search sees on cell i of `codes`, 0 for none.
int searchColour(const Codes& codes, const MatchRules::CellFlags& matchable, int i) {
    return std::max(0, MatchRules::lineColour(codes[i], matchable[i]));
}

// Looks one move ahead: the lines the swapped codes make at a and at b. `colours` are those of
// the swapped codes.
void lookAhead(const GameBase& base, const Codes& codes, const MatchRules::CellCodes& colours,
               MatchRules::MatchFinder& finder, Exchange& move) {
    // Shared by both searches, so a cell counts once even if both reach it. If the first search
    // already cleared the second start, that start is skipped and its specials are not counted
    // twice.
    std::array<bool, BOARD_CELLS> cleared{};
    for (int start : {move.a, move.b}) {
        if (cleared[start]) {
            continue;
        }
        // The finder is reused between searches, so it is reset first, and its results are read
        // only after both search steps.
        finder.reset(colours);
        finder.matchColor(start);
        finder.keepCrossingsIfSeveral();
        move.specials += static_cast<int>(finder.specials().size());
        for (int cell : finder.clearList()) {
            if (!cleared[cell]) {
                cleared[cell] = true;
                ++move.cleared;
                // The code is the one after the swap, while the block under it is read from the
                // real board, which the trial leaves unchanged.
                move.goal += goalOf(base, cell, codes[cell]);
            }
        }
    }
}

} // namespace

std::vector<Exchange> legalExchanges(GameLogic& logic) {
    const GameBase& base = *GameBase::getInstance();
    Codes codes{};
    // Which cells let their piece line up: read once for every exchange tried.
    MatchRules::CellFlags matchable{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base.gem(i);
        // A missing or empty gem becomes 0, which later bars the cell from every exchange.
        codes[i] = gem && !gem->isEmpty() ? gem->getCode() : 0;
        matchable[i] = base.block(i)->isMatchColor();
    }
    // The colours a search sees, kept in step with the two codes each exchange swaps.
    MatchRules::CellCodes colours{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        colours[i] = searchColour(codes, matchable, i);
    }
    MatchRules::MatchFinder finder;
    std::vector<Exchange> moves;
    for (int a = 0; a < BOARD_CELLS; ++a) {
        // Looking only right and down meets each neighbouring pair once, from its left or upper
        // cell.
        const int right = board::neighbour(a, DIR_RIGHT);
        const int below = board::neighbour(a, DIR_DOWN);
        for (int b : {right, below}) {
            if (b < 0 || codes[a] <= 0 || codes[b] <= 0 || !logic.canGemMoveToBlock(a, b) ||
                !logic.canGemMoveToBlock(b, a)) {
                continue;
            }
            Exchange move;
            move.a = a;
            move.b = b;
            // These pairs need no line, so they are settled before the trial swap. With no goal
            // units their value is 2 * 2.0 + 9 * 0.5 = 8.5.
            if (SwapRules::specialPair(codes[a], codes[b]) ||
                SwapRules::magicPair(codes[a], codes[b])) {
                // A pair of specials goes off whole: valued as two specials spent on the board.
                move.specials = 2;
                move.cleared = 9;
                moves.push_back(move);
                continue;
            }
            // The swap is made on the copy only. The colours follow just when a line appears, as
            // lookAhead is their only reader.
            std::swap(codes[a], codes[b]);
            if (MatchRules::lineAt(a, codes.data(), matchable) ||
                MatchRules::lineAt(b, codes.data(), matchable)) {
                colours[a] = searchColour(codes, matchable, a);
                colours[b] = searchColour(codes, matchable, b);
                lookAhead(base, codes, colours, finder, move);
                moves.push_back(move);
            }
            // Undone for every tried pair, line or not, because the next pair reads the same
            // arrays.
            std::swap(codes[a], codes[b]);
            colours[a] = searchColour(codes, matchable, a);
            colours[b] = searchColour(codes, matchable, b);
        }
    }
    return moves;
}

// Weighs each choice by its gap to the best value, so the best weighs 1 and the exponential cannot
// overflow. At temperature 2, values 8.5 and 6.5 weigh 1 and about 0.37, giving chances of roughly
// 73% and 27%.
int pickExchange(const std::vector<Exchange>& choices, double temperature, std::mt19937& rng) {
    if (choices.empty()) {
        return -1;
    }
    // Drawn before the temperature is looked at, so every skill setting uses up the generator
    // alike.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    double best = choices.front().value();
    for (const Exchange& move : choices) {
        best = std::max(best, move.value());
    }
    std::vector<double> weights(choices.size());
    double total = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const double gap = best - choices[i].value();
        // At temperature 0 only the best moves keep a weight.
        weights[i] = temperature <= 0 ? (gap <= 0 ? 1.0 : 0.0) : std::exp(-gap / temperature);
        total += weights[i];
    }
    // Walks the weights until the point is used up. With weights 1 and 0.37, a draw of 0.8 gives
    // 1.096; taking off 1 leaves 0.096, so the second choice wins.
    double point = draw * total;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        point -= weights[i];
        if (point < 0 && weights[i] > 0) {
            return static_cast<int>(i);
        }
    }
    // Rounding can leave the point at or just above 0 after the last weight; the last choice with
    // a weight is then taken.
    for (std::size_t i = choices.size(); i-- > 0;) {
        if (weights[i] > 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Only a strictly higher count replaces the best, so ties go to the lowest cell and a piece that
// brings nothing is not chosen.
int bestHammerCell() {
    const GameBase& base = *GameBase::getInstance();
    int bestCell = -1;
    double bestUnits = 0;
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        const GemObject* gem = base.gem(cell);
        if (!gem || gem->isEmpty()) {
            continue;
        }
        const double units = goalOf(base, cell, gem->getCode());
        if (units > bestUnits) {
            bestUnits = units;
            bestCell = cell;
        }
    }
    return bestCell;
}

} // namespace sim
