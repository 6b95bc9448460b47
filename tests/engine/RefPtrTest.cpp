/*
 * Checks how the counted pointer takes, shares and gives up references, how it compares, and that
 * it does not convert implicitly to or from a raw pointer. The ownership tests open an inner
 * scope, so their pointers are gone before `Tracked::alive` is read outside it.
 */
#include "engine/base/RefPtr.h"

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Counts how many of its kind are alive, so a test sees leaks and early deletes alike.
struct Tracked : engine::Ref {
    explicit Tracked(int value) : value(value) { ++alive; }
    ~Tracked() override { --alive; }
    int value;
    static inline int alive = 0;
};

TEST(RefPtrTest, MadeObjectIsOwnedByThePointerAlone) {
    {
        auto held = engine::make_ref<Tracked>(7);
        EXPECT_EQ(held->value, 7);
        EXPECT_EQ(held->getReferenceCount(), 1u);
        std::vector<engine::RefPtr<Tracked>> list;
        list.push_back(std::move(held));
        EXPECT_EQ(list.front()->getReferenceCount(), 1u);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(RefPtrTest, AdoptTakesOverAFreshReferenceAndSharingRetains) {
    {
        // A new object already counts one reference, which adopt keeps as it is; the constructor
        // from a raw pointer adds its own, making two.
        auto adopted = engine::RefPtr<Tracked>::adopt(new Tracked(1));
        EXPECT_EQ(adopted->getReferenceCount(), 1u);
        engine::RefPtr<Tracked> shared(adopted.get());
        EXPECT_EQ(adopted->getReferenceCount(), 2u);
        shared.reset();
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// Only `get()` hands out the raw pointer; comparing needs no conversion.
static_assert(!std::is_convertible_v<engine::RefPtr<Tracked>, Tracked*>);
static_assert(!std::is_convertible_v<Tracked*, engine::RefPtr<Tracked>>);

TEST(RefPtrTest, ComparesWithPointersOfTheSameObject) {
    auto held = engine::make_ref<Tracked>(3);
    engine::RefPtr<Tracked> shared(held.get());
    // Same value as `held` but another object: equality goes by address, not by content.
    auto other = engine::make_ref<Tracked>(3);
    engine::RefPtr<Tracked> empty;
    EXPECT_TRUE(held == shared);
    EXPECT_FALSE(held == other);
    EXPECT_TRUE(held == held.get());
    EXPECT_TRUE(other.get() != held);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(held == nullptr);
}

} // namespace
