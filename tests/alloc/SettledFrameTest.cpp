// A frame of the round loop on a settled board allocates nothing. This program counts every
// allocation through a replaced global operator new, so it holds only this test.

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "tests/support/SceneFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

void* counted(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

class SettledFrameTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Director::getInstance()->setFrameSize({720, 1280});
        AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
        engine::FileUtils::getInstance()->setResourceRoot(M3_TEST_DATA_DIR "/levels");
    }
};

TEST_F(SettledFrameTest, AllocatesNothing) {
    // The timed fixture level with spawners, dealt and at rest with its hint armed.
    Replay start;
    start.level = 920;
    start.seed = 99;
    start.frames = 1 << 30;
    ReplayPlayer player;
    ASSERT_TRUE(player.start(start, scene()));
    GameLogic* logic = player.logic();
    for (int frames = 0; frames < 2000 && !(logic->isInCustomTime() && logic->hasHelpAnim());
         ++frames) {
        player.step();
    }
    ASSERT_TRUE(logic->isInCustomTime() && logic->hasHelpAnim());
    ASSERT_EQ(logic->m_state, STATE_PLAYING);

    // The rules engine's frame steps are counted; the engine's frames between them (actions,
    // drawing) are not the round loop's.
    long allocations = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const long before = g_allocations.load();
        logic->GameUpdate(ReplayPlayer::kFrameTime);
        allocations += g_allocations.load() - before;
        engine::Director::getInstance()->mainLoop(ReplayPlayer::kFrameTime);
    }
    EXPECT_TRUE(logic->isInCustomTime()) << "the board stayed at rest";
    EXPECT_EQ(allocations, 0) << "allocations in 120 frames of GameUpdate";
}

} // namespace
