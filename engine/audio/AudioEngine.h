#pragma once

#include <memory>
#include <string>

namespace engine {

// What a sound device must do: one background track and any number of short effects. Names
// are resource names as the game gives them; a backend that reads files resolves them with
// FileUtils. The host installs its backend with `setAudioBackend`; until then the headless
// backend records every request.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id for the playing effect; 0 when it could not be played.
    virtual unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& file) = 0;
};

// The installed backend (the headless one unless the host set another).
AudioBackend& getAudioBackend();
// Installs `backend`; null restores a fresh headless backend.
void setAudioBackend(std::unique_ptr<AudioBackend> backend);

} // namespace engine
