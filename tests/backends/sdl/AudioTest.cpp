// Sound through SDL2_mixer (the dummy audio driver under CTest).

#include "engine/backends/sdl/SdlAudio.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Runs a real SdlAudio through short play, pause and stop sequences and checks the state it
// reports after each step. SetUp picks the dummy driver before the mixer opens, then points the
// shared resource root at the sound assets so that tests can use bare file names; TearDown puts
// the old root back.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer's own logic is under test, not a sound card: no device needed, none heard.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // FileUtils is one instance shared by the whole process, so without this saved value later
        // tests would look for their files under the sounds folder.
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(M3_ASSET_DIR) + "/sounds");
        std::string error;
        ASSERT_TRUE(m_audio.open(error)) << error;
    }
    void TearDown() override { engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot); }

    engine::sdl::SdlAudio m_audio;
    std::string m_previousRoot;
};

TEST_F(AudioTest, EffectsPlayUntilStoppedAndMissingOnesGiveNoId) {
    unsigned int loop = m_audio.playEffect("btn_click.mp3", true, 1, 0, 1);
    ASSERT_NE(loop, 0u);
    unsigned int once = m_audio.playEffect("combo.mp3", false, 1, -1, 0.5f);
    ASSERT_NE(once, 0u);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(m_audio.isEffectPlaying(loop));
    m_audio.stopEffect(loop);
    EXPECT_FALSE(m_audio.isEffectPlaying(loop));
    EXPECT_TRUE(m_audio.isEffectPlaying(once));
    m_audio.stopAllEffects();
    EXPECT_FALSE(m_audio.isEffectPlaying(once));
    // 0 is the id for failure, which is why both ids above are asserted non-zero before use.
    EXPECT_EQ(m_audio.playEffect("no_such_sound.mp3", false, 1, 0, 1), 0u);
}

TEST_F(AudioTest, BackgroundMusicPausesResumesAndStops) {
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
    m_audio.playBackgroundMusic("menu_background.mp3", true);
    EXPECT_TRUE(m_audio.isBackgroundMusicPlaying());
    m_audio.pauseBackgroundMusic();
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
    m_audio.resumeBackgroundMusic();
    EXPECT_TRUE(m_audio.isBackgroundMusicPlaying());
    m_audio.stopBackgroundMusic();
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
    // Tried after a stop, so no earlier track can account for the state.
    m_audio.playBackgroundMusic("missing_track.mp3", true);
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
}
