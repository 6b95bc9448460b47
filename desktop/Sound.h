#pragma once

#include "engine/audio/AudioEngine.h"

#include <memory>
#include <string>

namespace desktop {

struct SoundSetup {
    bool device = true;       // open the sound device (not for a screenshot)
    bool logRequests = false; // --sound-log: a log line for each sound the game asks for
};

// Installs the game's audio backend: the sound device when `device` is set and one opens (else
// the game runs silent and one line says why; the sound libraries' own complaints are muted
// meanwhile), wrapped in a `LoggedAudio` when `logRequests` is set, so the sounds show in the
// log even without a sound card.
void openSound(const SoundSetup& setup);

// Passes every request to the backend it wraps and writes one log line for each effect played
// and each change of the music ("[Sound] effect btn_click.mp3", "[Sound] music
// game_background.mp3 loop", "[Sound] music paused"). Preloads and unloads are not logged.
class LoggedAudio : public engine::AudioBackend {
public:
    explicit LoggedAudio(std::unique_ptr<engine::AudioBackend> inner);

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;

private:
    std::unique_ptr<engine::AudioBackend> m_inner;
};

} // namespace desktop
