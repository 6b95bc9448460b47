// --sound-log: each sound the game asks for is logged and still reaches the backend underneath.
#include "desktop/Sound.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture wraps a recording headless backend in the logging one, so a test can compare what
// was logged with what arrived underneath.
class SoundLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        // The raw pointer is taken before ownership moves into LoggedAudio; after the move `inner`
        // is empty and could not supply it.
        auto inner = std::make_unique<engine::HeadlessAudioBackend>();
        m_inner = inner.get();
        m_audio = std::make_unique<desktop::LoggedAudio>(std::move(inner));
    }
    // The sink is global and its lambda holds `this`, so it has to go before the fixture does.
    void TearDown() override { engine::setLogSink({}); }

    std::vector<std::string> m_log;
    engine::HeadlessAudioBackend* m_inner = nullptr;
    std::unique_ptr<desktop::LoggedAudio> m_audio;
};

TEST_F(SoundLogTest, EffectsAndMusicChangesAreLoggedAndPassedOn) {
    m_audio->preloadEffect("btn_click.mp3");
    m_audio->playBackgroundMusic("game_background.mp3", true);
    const unsigned int id = m_audio->playEffect("btn_click.mp3", false, 1.0f, 0.0f, 1.0f);
    m_audio->pauseBackgroundMusic();
    m_audio->resumeBackgroundMusic();
    m_audio->stopBackgroundMusic();

    // The preload leaves no line, and looped music is marked with "loop".
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"[Sound] music game_background.mp3 loop",
                                        "[Sound] effect btn_click.mp3", "[Sound] music paused",
                                        "[Sound] music resumed", "[Sound] music stopped"}));
    // The backend underneath heard everything, the preload too, and gave the effect its id.
    EXPECT_NE(id, 0u);
    // Six requests against five log lines: the preload is the difference.
    EXPECT_EQ(m_inner->calls().size(), 6u);
    EXPECT_EQ(m_inner->musicState(), engine::HeadlessAudioBackend::MusicState::Stopped);
}

TEST(SoundLog, WithoutADeviceTheRequestsAreStillLogged) {
    std::vector<std::string> log;
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    desktop::openSound({false, true});
    engine::getAudioBackend().playEffect("star_1.mp3", false, 1.0f, 0.0f, 1.0f);
    // The backend and the sink are both global. The sink must not outlast `log`, which its lambda
    // refers to.
    engine::setAudioBackend(nullptr);
    engine::setLogSink({});
    EXPECT_EQ(log, (std::vector<std::string>{"[Sound] effect star_1.mp3"}));
}

} // namespace
