#pragma once

// Pure parts of the special blasts: which cells a line or area blast reaches and the timing of
// the colour-bomb combinations. Nothing here touches a piece or a sprite.

#include "game/board/GameEnums.h"

#include <vector>

namespace BlastRules {

// The cells a column, row, area or big-area blast from `cell` hits, `cell` itself left out,
// in index order. Empty for the colour blasts, `BOMB_ALL` and a cell off the board.
std::vector<int> patternCells(SPECIAL_BOMB_TYPE type, int cell);

// A colour bomb adds this much to the delay of a special gem of its colour, so that the
// special goes off after the plain gems around it.
constexpr float kColorSpecialExtraDelay = 0.5f;

// Colour bomb + line gem: the n-th target (in index order) goes off this long after the
// blast: first + n * step.
constexpr float kColorLineFirstDelay = 2.0f;
constexpr float kColorLineStep = 0.1f;
// Colour bomb + area gem: the n-th target's area gem goes off first + n * step after its
// spark arrives.
constexpr float kColorAreaFirstDelay = 1.0f;
constexpr float kColorAreaStep = 0.5f;

// A chain that keeps pieces waiting to go off for longer than this without a pause is cut
// (see docs/board.md): no board of ours gets near it, but a chain must never keep the board
// busy for ever.
constexpr float kMaxChainSeconds = 75.0f;

} // namespace BlastRules
