#pragma once

// Pure parts of refilling: the colour a spawner deals, what a gem gun or a coil gun makes, and
// when a piece leaving a gem gun turns into gold. The draws come from the shared generator in
// the order the board has always made them.

#include <array>

namespace FallRules {

// Colour of a spawned piece. `counts[c - 1]` is the number of pieces of colour c on the
// board; `excluded` is the colour the two pieces below the spawner share (0 when none). The
// two most frequent colours are never dealt, nor the excluded one; among the rest one is drawn
// at random; colour 1 when none is left.
int spawnColour(const std::array<int, 6>& counts, int maxColorCount, int excluded);

// Pieces on the board that the spawners limit, counted before they run.
struct SpawnCounts {
    int eggs = 0;
    int timeBombs = 0;
    int timeGems = 0;
    int blockers = 0;
};

struct SpawnLimits {
    int maxEggs = 0;
    int maxTimeBombs = 0;
    int maxTimeGems = 0;
};

// Moves a time bomb dealt by a gem gun starts with.
constexpr int kSpawnedTimeBombLife = 10;
// A coil gun deals a blocker only while the board holds at most this many.
constexpr int kMaxBlockersForCoilGun = 9;

// Code a gem gun deals with colour `colour`: now and then an egg, a time bomb or a time gem
// while their counts are below their maxima (the count of what is dealt goes up), else a
// plain gem.
int gemGunCode(int colour, SpawnCounts& counts, const SpawnLimits& limits);
// Code a coil gun deals: one time in three a colourless blocker while few are on the board.
int coilGunCode(int colour, int blockers);

// Whether the piece leaving a gem gun becomes gold: never at the board's maximum, never once
// the gold on the board and the gold collected reach the goal (so never without a gold goal),
// and only half of the time while gold is already on the board.
bool goldFromGun(int goldOnBoard, int maxGold, int goldCollected, int goldTarget);

} // namespace FallRules
