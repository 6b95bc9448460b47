#pragma once

#include "engine/audio/AudioEngine.h"

#include <SDL_mixer.h>

#include <map>
#include <string>

namespace engine::sdl {

// The audio backend of the desktop: SDL2_mixer plays the background track (streamed) and the
// effects (decoded once, kept by name). Names are resolved with FileUtils' search paths. An
// effect id stays tied to its mixer channel only while that channel still plays it, so stopping
// an old id never cuts a newer sound.
class SdlAudio : public AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device; false (and `error`) when there is none. The other calls do
    // nothing until this succeeds.
    bool open(std::string& error);
    bool isOpen() const { return m_open; }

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

    // True while the effect of `id` is still sounding.
    bool isEffectPlaying(unsigned int id) const;

private:
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(unsigned int id) const;

    bool m_open = false;
    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<unsigned int, std::pair<int, Mix_Chunk*>> m_effects; // id -> (channel, chunk)
    std::string m_track;
    bool m_musicPaused = false;
    unsigned int m_nextId = 1;
};

} // namespace engine::sdl
