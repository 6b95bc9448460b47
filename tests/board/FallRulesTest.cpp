#include "game/board/FallRules.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<int> spawnColours(const std::array<int, 6>& counts, int colours, int excluded) {
    std::set<int> seen;
    for (int k = 0; k < 400; ++k) {
        seen.insert(FallRules::spawnColour(counts, colours, excluded));
    }
    return seen;
}

TEST(SpawnColour, DealsOnlyTheLessFrequentColours) {
    engine::seedRandom(7);
    struct Row {
        std::array<int, 6> counts;
        int colours;
        int excluded;
        std::set<int> expected;
    };
    const Row rows[] = {
        // colours 3 and 1 are the most frequent
        {{5, 1, 9, 0, 0, 0}, 6, 0, {2, 4, 5, 6}},
        // and 4 is the colour of the two pieces below the spawner
        {{5, 1, 9, 0, 0, 0}, 6, 4, {2, 5, 6}},
        // equal counts keep the lower colours in front
        {{3, 3, 3, 3, 3, 3}, 6, 0, {3, 4, 5, 6}},
        // colours beyond the level's count are neither counted nor dealt
        {{0, 0, 0, 0, 20, 20}, 4, 0, {3, 4}},
        // with two colours both are the most frequent: colour 1 always
        {{0, 12, 0, 0, 0, 0}, 2, 0, {1}},
        {{12, 0, 0, 0, 0, 0}, 2, 0, {1}},
        // nothing left after the exclusion: colour 1
        {{0, 0, 0, 0, 0, 0}, 3, 3, {1}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(spawnColours(r.counts, r.colours, r.excluded), r.expected)
            << "colours " << r.colours << ", excluded " << r.excluded;
    }
}

TEST(GoldFromGun, NeverWithoutRoomOrWithoutAGoldGoal) {
    engine::seedRandom(11);
    struct Row {
        int onBoard, max, collected, target;
    };
    const Row never[] = {
        {0, 3, 0, 0}, // no gold goal
        {2, 2, 0, 9}, // the board holds its maximum
        {1, 3, 2, 3}, // one on the board and two collected reach the goal of three
        {0, 0, 0, 5}, // a level that allows no gold on the board
    };
    for (const Row& r : never) {
        for (int k = 0; k < 50; ++k) {
            EXPECT_FALSE(FallRules::goldFromGun(r.onBoard, r.max, r.collected, r.target));
        }
    }
    // With none on the board and room left it is always gold, without a draw.
    const std::mt19937 before = engine::randomEngine();
    EXPECT_TRUE(FallRules::goldFromGun(0, 2, 1, 5));
    EXPECT_TRUE(before == engine::randomEngine());
    // With gold already on the board only half of the time.
    int gold = 0;
    for (int k = 0; k < 400; ++k) {
        gold += FallRules::goldFromGun(1, 3, 0, 5) ? 1 : 0;
    }
    EXPECT_GT(gold, 150);
    EXPECT_LT(gold, 250);
}

TEST(GemGun, DrawsOnlyForKindsBelowTheirMaximum) {
    engine::seedRandom(3);
    FallRules::SpawnCounts counts;
    const std::mt19937 before = engine::randomEngine();
    EXPECT_EQ(FallRules::gemGunCode(4, counts, {}), 4);
    EXPECT_TRUE(before == engine::randomEngine()) << "no maximum, no draw";

    // Eggs, time bombs and time gems all appear, each up to its maximum, with the colour.
    FallRules::SpawnLimits limits{2, 1, 3};
    std::set<int> codes;
    for (int k = 0; k < 2000; ++k) {
        codes.insert(FallRules::gemGunCode(4, counts, limits));
    }
    EXPECT_EQ(codes, (std::set<int>{4, 84, 3104, 54}));
    EXPECT_EQ(counts.eggs, 2);
    EXPECT_EQ(counts.timeBombs, 1);
    EXPECT_EQ(counts.timeGems, 3);
}

TEST(CoilGun, DealsBlockersOnlyWhileFewAreOnTheBoard) {
    engine::seedRandom(5);
    std::set<int> withFew, withMany;
    for (int k = 0; k < 300; ++k) {
        withFew.insert(FallRules::coilGunCode(2, 9));
        withMany.insert(FallRules::coilGunCode(2, 10));
    }
    EXPECT_EQ(withFew, (std::set<int>{2, 107}));
    EXPECT_EQ(withMany, (std::set<int>{2}));
}

} // namespace
