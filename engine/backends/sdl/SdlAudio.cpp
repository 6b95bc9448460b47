/*
 * Plays music and effects through SDL_mixer once the device is open. Both kinds take the same
 * path: a play or preload call asks a lookup for the loaded object, which is read from disk on
 * first use and kept in a map for later calls. A started effect also gets a numeric id, and that
 * id is checked against the mixer's current channel state each time it is used, because channels
 * are reused without notice.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
constexpr int CHANNELS = 32;
} // namespace

// Playback is halted before its data is freed, and the data is freed before the device closes. If
// open never succeeded there is nothing to undo, since a failed open releases what it had started.
SdlAudio::~SdlAudio() {
    if (!m_open) {
        return;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, track] : m_music) {
        Mix_FreeMusic(track);
    }
    for (auto& [name, effect] : m_chunks) {
        Mix_FreeChunk(effect);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open(std::string& error) {
    if (m_open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Missing MP3 support is only logged, as other formats may still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("SDL_mixer: no MP3 support: %s", Mix_GetError());
    }
    // A buffer of 1024 sample frames at 44100 Hz lasts about 23 ms, which bounds how promptly a
    // sound can start.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    m_open = true;
    return true;
}

Mix_Music* SdlAudio::music(const std::string& file) {
    auto found = m_music.find(file);
    if (found != m_music.end()) {
        return found->second;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    Mix_Music* track = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    // A failed load is not stored, so the next request for the same name tries the disk again.
    if (!track) {
        log("cannot load music %s: %s", file.c_str(), path.empty() ? "not found" : Mix_GetError());
        return nullptr;
    }
    m_music[file] = track;
    return track;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto found = m_chunks.find(file);
    if (found != m_chunks.end()) {
        return found->second;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    Mix_Chunk* effect = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!effect) {
        log("cannot load sound %s: %s", file.c_str(), path.empty() ? "not found" : Mix_GetError());
        return nullptr;
    }
    m_chunks[file] = effect;
    return effect;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) {
    if (m_open) {
        music(file);
    }
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!m_open) {
        return;
    }
    Mix_Music* track = music(file);
    if (!track) {
        return;
    }
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        log("cannot play music %s: %s", file.c_str(), Mix_GetError());
        return;
    }
    m_track = file;
    m_musicPaused = false;
}

// The flag is set only if a track was active, so a later resume does nothing after a pause that
// met silence.
void SdlAudio::pauseBackgroundMusic() {
    if (m_open && Mix_PlayingMusic()) {
        Mix_PauseMusic();
        m_musicPaused = true;
    }
}

void SdlAudio::resumeBackgroundMusic() {
    if (m_open && m_musicPaused) {
        Mix_ResumeMusic();
        m_musicPaused = false;
    }
}

void SdlAudio::stopBackgroundMusic() {
    if (m_open) {
        Mix_HaltMusic();
        m_musicPaused = false;
        m_track.clear();
    }
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true for a paused track, hence the separate pause test.
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudio::preloadEffect(const std::string& file) {
    if (m_open) {
        chunk(file);
    }
}

unsigned int SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                  float gain) {
    if (!m_open) {
        return 0;
    }
    Mix_Chunk* effect = chunk(file);
    if (!effect) {
        return 0;
    }
    // Channel -1 picks a free one. The loop count means extra repeats, so 0 plays once and -1
    // repeats without end.
    int channel = Mix_PlayChannel(-1, effect, loop ? -1 : 0);
    if (channel < 0) {
        return 0; // every channel busy
    }
    // A channel keeps its volume from the previous sound, so it is set for every effect; a gain of
    // 0.5 gives 64 out of 128.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Pan -1 (left) .. 1 (right) as the two speakers' levels.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0 gives 127 on both sides, -1 gives 254 and 0, and 0.5 gives 64 and 191.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(127 * (1 - p))),
                   static_cast<Uint8>(std::lround(127 * (1 + p))));
    unsigned int id = m_nextId++;
    // Forget ids whose channel has moved on, so the table does not grow.
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        // The channel test is needed besides channelOf: if an older id played the same chunk on
        // this channel, channelOf would take the new sound for the old one.
        if (it->second.first == channel || channelOf(it->first) < 0) {
            it = m_effects.erase(it);
        } else {
            ++it;
        }
    }
    m_effects[id] = {channel, effect};
    return id;
}

int SdlAudio::channelOf(unsigned int id) const {
    auto found = m_effects.find(id);
    if (found == m_effects.end()) {
        return -1;
    }
    int channel = found->second.first;
    // A paused channel still counts as playing, so ids survive pauseAllEffects.
    if (!Mix_Playing(channel) || Mix_GetChunk(channel) != found->second.second) {
        return -1;
    }
    return channel;
}

bool SdlAudio::isEffectPlaying(unsigned int id) const {
    return m_open && channelOf(id) >= 0;
}

void SdlAudio::stopEffect(unsigned int id) {
    if (!m_open) {
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
    m_effects.erase(id);
}

void SdlAudio::pauseAllEffects() {
    if (m_open) {
        Mix_Pause(-1);
    }
}

void SdlAudio::resumeAllEffects() {
    if (m_open) {
        Mix_Resume(-1);
    }
}

void SdlAudio::stopAllEffects() {
    if (m_open) {
        Mix_HaltChannel(-1);
        m_effects.clear();
    }
}

void SdlAudio::unloadEffect(const std::string& file) {
    auto found = m_chunks.find(file);
    if (found == m_chunks.end()) {
        return;
    }
    // Channels must let go of the chunk before it is freed, or the mixer would read released
    // memory.
    for (int channel = 0; channel < CHANNELS; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

} // namespace engine::sdl
