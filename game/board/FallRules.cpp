/*
 * Picks what refills the board, drawing from the engine's random generator. spawnColour chooses a
 * colour, the two gun functions turn a given colour into a piece code, and goldFromGun decides
 * separately about gold. The order of tests matters: a condition placed before a draw skips it on
 * failure, which shifts the numbers later draws get.
 */
#include "game/board/FallRules.h"

#include "engine/base/Random.h"
#include "game/board/BoardCodes.h"

#include <algorithm>
#include <vector>

namespace FallRules {

int spawnColour(const std::array<int, 6>& counts, int maxColorCount, int excluded) {
    const int colours = std::clamp(maxColorCount, 0, 6);
    // 1-2. Colours by their count on the board, most first; equal counts keep the lower
    // colour first.
    std::vector<int> byCount;
    for (int colour = 1; colour <= colours; ++colour) {
        byCount.push_back(colour);
    }
    // Counts {5, 9, 9, 2, 0, 1} with six colours sort to 2, 3, 1, 4, 6, 5, so 2 and 3 are barred;
    // excluding 4 leaves 1, 5 and 6.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](int a, int b) { return counts[a - 1] > counts[b - 1]; });
    // 3-4. The candidates: every colour but the two most frequent and the excluded one.
    std::vector<int> candidates;
    for (int colour = 1; colour <= colours; ++colour) {
        const bool frequent = (byCount.size() > 0 && colour == byCount[0]) ||
                              (byCount.size() > 1 && colour == byCount[1]);
        if (!frequent && colour != excluded) {
            candidates.push_back(colour);
        }
    }
    // Reached with two colours or fewer, or with three when the one left is excluded.
    if (candidates.empty()) {
        return GEM_COLOR_1;
    }
    return candidates[engine::randomInt(0, static_cast<int>(candidates.size()) - 1)];
}

int gemGunCode(int colour, SpawnCounts& counts, const SpawnLimits& limits) {
    // A full quota skips its draw, and each kind is tried only after the ones before it failed.
    if (counts.eggs < limits.maxEggs && engine::randomInt(0, 19) == 0) {
        ++counts.eggs;
        return board::makeGem(GEM_EGG, colour);
    }
    if (counts.timeBombs < limits.maxTimeBombs && engine::randomInt(0, 29) == 0) {
        ++counts.timeBombs;
        return board::makeTimeBomb(kSpawnedTimeBombLife, colour);
    }
    if (counts.timeGems < limits.maxTimeGems && engine::randomInt(0, 19) == 0) {
        ++counts.timeGems;
        return board::makeGem(GEM_TIME, colour);
    }
    return board::makeGem(GEM_NORMAL, colour);
}

int coilGunCode(int colour, int blockers) {
    // The draw comes first, so it is used up even when there are too many blockers.
    if (engine::randomInt(0, 2) == 0 && blockers <= kMaxBlockersForCoilGun) {
        return board::makeGem(GEM_BLOCKER, GEM_COLOR_NONE);
    }
    return board::makeGem(GEM_NORMAL, colour);
}

bool goldFromGun(int goldOnBoard, int maxGold, int goldCollected, int goldTarget) {
    // With 2 on the board, 3 collected and a target of 5, no more gold is dealt.
    if (goldOnBoard >= maxGold || goldOnBoard + goldCollected >= goldTarget) {
        return false;
    }
    if (goldOnBoard > 0 && engine::randomInt(0, 1) == 0) {
        return false;
    }
    return true;
}

} // namespace FallRules
