// match3 --show-window: every window name lays its level out and opens its window over it
// (headless renderer).

#include "desktop/WindowShowcase.h"
#include "Classes/TQWindowsManager.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/DataManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// SceneFixture already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class WindowShowcaseTest : public testing_support::SceneFixture,
                           public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Director::getInstance()->setFrameSize({720, 1280});
        AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
        // Each parameter runs in a new fixture with its own temporary folder, so stored data does
        // not pass from one window's case to the next.
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    }
    testing_support::TempDir m_dir;
};

TEST_P(WindowShowcaseTest, OpensItsWindowOverTheDealtLevel) {
    desktop::WindowShowcase* showcase = desktop::WindowShowcase::create(GetParam(), 12);
    ASSERT_NE(showcase, nullptr);
    engine::Director::getInstance()->replaceScene(showcase);
    int frames = 0;
    // The window opens some frames after the scene starts. The loop stops at the first window or
    // after 600 frames, and in the latter case the count is still 0 and the check below fails.
    while (TQWindowsManager::getInstance()->getWindowCount() == 0 && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_GE(TQWindowsManager::getInstance()->getWindowCount(), 1) << GetParam();
    EXPECT_FALSE(logContains("cannot build")) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShowcaseTest,
                         ::testing::ValuesIn(desktop::WindowShowcase::windowNames()),
                         [](const auto& test) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so dashes are dropped: "a-b" becomes "ab". Two window names
                             // differing only in dashes would collide.
                             std::string name = test.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST(WindowShowcase, UnknownWindowIsRefused) {
    EXPECT_EQ(desktop::WindowShowcase::create("shop", 12), nullptr);
}

} // namespace
