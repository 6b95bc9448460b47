/*
 * Checks the audio manager by calling it through audio() and reading the outcome from device(),
 * the headless backend that records tracks and effects. The music and effect switches decide
 * whether a request plays, is held paused or is dropped. The last test also installs a backend of
 * its own to show that calls go to whichever one is set.
 */
#include "tests/classes/SettingsFixture.h"

using classes_test::SettingsTest;
using MusicState = engine::HeadlessAudioBackend::MusicState;

TEST_F(SettingsTest, WithMusicOffATrackStartsPausedAndSwitchingOnResumesIt) {
    audio()->setBackgroundMusicOn(false);
    audio()->playBackgroundMusic("menu_background.mp3", true);
    ASSERT_NE(device(), nullptr);
    EXPECT_EQ(device()->currentTrack(), "menu_background.mp3");
    EXPECT_EQ(device()->musicState(), MusicState::Paused);
    audio()->resumeBackgroundMusic(); // music off: ignored
    EXPECT_EQ(device()->musicState(), MusicState::Paused);

    // A track requested while music is off replaces the paused one, so switching on resumes this
    // track and not the menu one.
    audio()->playBackgroundMusic("game_background.mp3", true);
    audio()->setBackgroundMusicOn(true);
    EXPECT_EQ(device()->currentTrack(), "game_background.mp3");
    EXPECT_EQ(device()->musicState(), MusicState::Playing);
    EXPECT_TRUE(device()->trackLoops());
}

TEST_F(SettingsTest, SettingASwitchToItsValueRunsNoSave) {
    int saves = 0;
    audio()->setSaveCallback([&saves] { ++saves; });
    // Both switches start on, so these two calls change nothing. Of the three calls that switch
    // off, the repeated one does not count, which gives 2 saves.
    audio()->setBackgroundMusicOn(true);
    audio()->setSoundEffectOn(true);
    EXPECT_EQ(saves, 0);
    audio()->setSoundEffectOn(false);
    audio()->setBackgroundMusicOn(false);
    audio()->setBackgroundMusicOn(false);
    EXPECT_EQ(saves, 2);
}

TEST_F(SettingsTest, EffectsOffPlayNothingAndAreNotReplayedLater) {
    audio()->playEffect("btn_click.mp3");
    ASSERT_EQ(device()->playedEffects().size(), 1u);
    const auto& played = device()->playedEffects()[0];
    EXPECT_FALSE(played.loop);
    EXPECT_EQ(played.pitch, 1.0f);
    EXPECT_EQ(played.pan, 0.0f);
    EXPECT_EQ(played.gain, 1.0f);

    // An effect already started is paused and continues later. One requested while effects are off
    // is dropped, so the played count stays at 1.
    audio()->setSoundEffectOn(false);
    EXPECT_EQ(device()->activeEffects().begin()->second,
              engine::HeadlessAudioBackend::EffectState::Paused);
    audio()->playEffect("collect.mp3");
    audio()->setSoundEffectOn(true);
    EXPECT_EQ(device()->playedEffects().size(), 1u);
    EXPECT_EQ(device()->activeEffects().begin()->second,
              engine::HeadlessAudioBackend::EffectState::Playing);
}

TEST_F(SettingsTest, PreloadUnloadAndStopReachTheInstalledBackend) {
    audio()->preloadSoundEffects({"gem_move.mp3", "star_1.mp3"});
    audio()->unloadEffect("gem_move.mp3");
    audio()->playEffect("star_1.mp3");
    audio()->stopAllEffects();
    EXPECT_EQ(device()->preloadedEffects(), std::vector<std::string>{"star_1.mp3"});
    EXPECT_TRUE(device()->activeEffects().empty());

    // A host backend replaces the headless one.
    struct CountingBackend : engine::HeadlessAudioBackend {
        // The counter lives outside the backend because ownership of the backend moves to the
        // engine. It must be set before the first playEffect, which writes through it.
        int* plays;
        unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) override {
            ++*plays;
            return HeadlessAudioBackend::playEffect(file, loop, pitch, pan, gain);
        }
    };
    int plays = 0;
    auto backend = std::make_unique<CountingBackend>();
    backend->plays = &plays;
    engine::setAudioBackend(std::move(backend));
    audio()->playEffect("star_2.mp3");
    EXPECT_EQ(plays, 1);
}
