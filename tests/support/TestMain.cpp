#include <gtest/gtest.h>

#include <cstdlib>

// Every suite runs headless unless a test asks for a real window itself: SDL, where a suite
// uses it, gets its dummy video and audio drivers.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
