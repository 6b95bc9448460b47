/*
 * Scans a board without changing it and turns each broken rule into a line of text. problems()
 * walks the cells, then the goal slots, using the two decode tests for the codes; expectSound()
 * logs its result and asserts that it is empty, but only where NDEBUG is not defined.
 */
#include "game/board/BoardCheck.h"

#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cstdio>

namespace {

bool pieceCodeDecodes(int code) {
    // Division truncates toward zero, so -5 would give type 0 and colour -5 and slip under both
    // upper bounds below.
    if (code < 0) {
        return false;
    }
    // Bombs must be let through first: 3125 holds life 12 and colour 5, yet gemType reads it as
    // 312.
    if (code == 0 || board::isTimeBomb(code)) {
        return true;
    }
    return board::gemType(code) <= GEM_PLAIN_20 && board::gemColor(code) <= GEM_COLOR_NONE;
}

bool cellCodeDecodes(int code) {
    // Fields are masked to 0..15, so only upper bounds need testing.
    return code >= 0 && board::blockBottom(code) <= BOTTOM_DECOR &&
           board::blockTop(code) <= TOP_EGG_NEST &&
           board::blockField(code, board::FIELD_MID_TYPE) <= MID_FLOOR;
}

// The format must take two ints, where before value; text beyond 95 characters is cut.
void add(std::vector<std::string>& found, const char* what, int where, int value) {
    char line[96];
    std::snprintf(line, sizeof line, what, where, value);
    found.emplace_back(line);
}

} // namespace

namespace BoardCheck {

std::vector<std::string> problems(const GameBase& base) {
    std::vector<std::string> found;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base.gem(i);
        const BlockObject* block = base.block(i);
        if (!pieceCodeDecodes(gem->getCode())) {
            add(found, "cell %d: piece code %d does not decode", i, gem->getCode());
        }
        if (!cellCodeDecodes(block->getCode())) {
            add(found, "cell %d: cell code %d does not decode", i, block->getCode());
        }
        if (!gem->isEmpty() && block->getBottomType() == BOTTOM_NONE) {
            add(found, "cell %d: piece %d stands on a hole", i, gem->getCode());
        }
        if (gem->m_moving && gem->m_needCheck) {
            add(found, "cell %d: piece %d is both moving and come to rest", i, gem->getCode());
        }
        if (gem->m_busy && !(gem->m_busyTime > 0)) {
            add(found, "cell %d: piece %d is busy with no busy time left", i, gem->getCode());
        }
    }
    for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
        const int current = base.m_winCurrent[slot];
        const int target = base.m_winTarget[slot];
        // Without a positive target only a negative counter is reported: 11 of 10 fails, 11 of 0
        // passes.
        if (current < 0 || (target > 0 && current > target)) {
            add(found, "goal %d: counter %d is outside 0 and its target", slot, current);
        }
    }
    return found;
}

void expectSound(const GameBase& base) {
#ifndef NDEBUG
    const std::vector<std::string> found = problems(base);
    for (const std::string& problem : found) {
        engine::log("[BoardCheck] %s", problem.c_str());
    }
    // Asserting after the loop gets every problem logged before the program stops.
    assert(found.empty() && "the board broke a rule that must always hold");
#else
    (void)base;
#endif
}

} // namespace BoardCheck
