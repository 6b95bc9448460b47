#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, SameSeedGivesTheSameDrawsWithAnyStandardLibrary) {
    // These figures come from our own range mapping over mt19937, both fixed by definition;
    // they must not change with the compiler or its library.
    engine::seedRandom(42);
    std::array<int, 8> draws{};
    for (int& d : draws) {
        d = engine::randomInt(1, 6);
    }
    engine::seedRandom(42);
    for (int d : draws) {
        EXPECT_EQ(engine::randomInt(1, 6), d);
    }
    // mt19937 seeded with 42 starts 1608637542, 3421126067, 4083286876, 787846414 ...
    engine::seedRandom(42);
    EXPECT_EQ(engine::randomEngine()(), 1608637542u);
    engine::seedRandom(42);
    EXPECT_EQ(engine::randomInt(0, 9), 1608637542 % 10);
}

TEST(Random, RangesAreInclusiveAndEvenlyUsed) {
    engine::seedRandom(7);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        int value = engine::randomInt(1, 6);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        ++counts[static_cast<std::size_t>(value - 1)];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, 10000, 500);
    }
    EXPECT_EQ(engine::randomInt(3, 3), 3);
    EXPECT_EQ(engine::randomInt(5, 2), 5);
    float f = engine::randomFloat(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LT(f, 1.5f);
}

} // namespace
