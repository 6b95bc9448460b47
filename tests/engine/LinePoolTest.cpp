#include "engine/base/LinePool.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

bool onALine(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 64 == 0;
}

// Slots of every size the pool serves start on a line, hold their bytes apart from each other,
// and a freed slot is handed out again for the same size.
TEST(LinePoolTest, SlotsStartOnALineDoNotOverlapAndAreReused) {
    if (!LinePool::pooling()) {
        GTEST_SKIP() << "sanitizer build: objects come from the general allocator";
    }
    const std::vector<std::size_t> sizes{1, 48, 64, 65, 120, 128, 168, 192, 200, 256};
    std::vector<unsigned char*> slots;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto* slot = static_cast<unsigned char*>(LinePool::allocate(sizes[i]));
        EXPECT_TRUE(onALine(slot)) << sizes[i] << " bytes";
        std::memset(slot, static_cast<int>(i + 1), sizes[i]);
        slots.push_back(slot);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        for (std::size_t b = 0; b < sizes[i]; ++b) {
            ASSERT_EQ(slots[i][b], i + 1) << sizes[i] << " bytes, byte " << b;
        }
    }
    LinePool::release(slots[3], sizes[3]);
    EXPECT_EQ(LinePool::allocate(100), slots[3]); // 65 and 100 bytes: both two lines
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        LinePool::release(slots[i], sizes[i]);
    }
}

TEST(LinePoolTest, LargerObjectsComeFromTheGeneralAllocator) {
    void* big = LinePool::allocate(1000);
    std::memset(big, 1, 1000);
    LinePool::release(big, 1000);
    LinePool::release(nullptr, 64);
}

// What a frame steps lies on lines of its own: nodes, sprites and actions of every size.
TEST(LinePoolTest, NodesAndActionsStartOnALine) {
    if (!LinePool::pooling()) {
        GTEST_SKIP() << "sanitizer build: objects come from the general allocator";
    }
    Node* node = Node::create();
    Sprite* sprite = Sprite::create();
    Action* move = MoveBy::create(1, {1, 0});
    Action* sequence = Sequence::create(DelayTime::create(1), FadeTo::create(1, 0));
    EXPECT_TRUE(onALine(node));
    EXPECT_TRUE(onALine(sprite));
    EXPECT_TRUE(onALine(move));
    EXPECT_TRUE(onALine(sequence));
    AutoreleasePool::getInstance()->drain();
}

} // namespace
