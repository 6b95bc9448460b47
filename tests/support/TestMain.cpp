#include "engine/base/Singletons.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every singleton a test created (director, caches, managers, the board) goes when the test
// ends, so the next test starts from fresh ones. Suite-wide set-ups that must outlive a test
// (the Java VM, the private X server) are not singletons and stay.
class DestroySingletonsAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::destroySingletons(); }
};

} // namespace

// Every suite runs headless unless a test asks for a real window itself: SDL, where a suite
// uses it, gets its dummy video and audio drivers.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DestroySingletonsAfterEachTest());
    const int result = RUN_ALL_TESTS();
    engine::destroySingletons();
    return result;
}
