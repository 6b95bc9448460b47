/*
 * Holds the one process-wide audio backend and implements the headless backend that stands in for
 * a sound device. Callers reach the current backend through a shared owning pointer, and replacing
 * it destroys the previous one along with its recorded state. Each headless request is logged
 * first and then applied to a small model of music and effects, so requests that change nothing
 * still show up in the log.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first use, so it works even during static initialisation. Returns the pointer itself by
// reference, which lets `setAudioBackend` replace it.
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
    return backend;
}

} // namespace

// The reference dies with the next `setAudioBackend`; fetch it anew rather than storing it.
AudioBackend& getAudioBackend() {
    return *installed();
}

void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

HeadlessAudioBackend* getHeadlessAudioBackend() {
    return dynamic_cast<HeadlessAudioBackend*>(installed().get());
}

void HeadlessAudioBackend::preloadBackgroundMusic(const std::string& file) {
    m_calls.push_back("preloadBackgroundMusic " + file);
    m_preloadedMusic.insert(file);
}

void HeadlessAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    m_calls.push_back("playBackgroundMusic " + file + (loop ? " loop" : " once"));
    m_track = file;
    m_loop = loop;
    m_musicState = MusicState::Playing;
}

void HeadlessAudioBackend::pauseBackgroundMusic() {
    m_calls.push_back("pauseBackgroundMusic");
    // Pausing stopped music leaves it Stopped, so a later resume cannot start it.
    if (m_musicState == MusicState::Playing) {
        m_musicState = MusicState::Paused;
    }
}

void HeadlessAudioBackend::resumeBackgroundMusic() {
    m_calls.push_back("resumeBackgroundMusic");
    if (m_musicState == MusicState::Paused) {
        m_musicState = MusicState::Playing;
    }
}

void HeadlessAudioBackend::stopBackgroundMusic() {
    m_calls.push_back("stopBackgroundMusic");
    m_musicState = MusicState::Stopped;
}

void HeadlessAudioBackend::preloadEffect(const std::string& file) {
    m_calls.push_back("preloadEffect " + file);
    if (std::find(m_preloaded.begin(), m_preloaded.end(), file) == m_preloaded.end()) {
        m_preloaded.push_back(file);
    }
}

unsigned int HeadlessAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                              float pan, float gain) {
    m_calls.push_back("playEffect " + file);
    // Ids count up from 1 because 0 means failure in `AudioBackend`.
    const unsigned int id = m_nextId++;
    m_played.push_back({id, file, loop, pitch, pan, gain});
    m_active[id] = EffectState::Playing;
    return id;
}

void HeadlessAudioBackend::stopEffect(unsigned int id) {
    m_calls.push_back("stopEffect " + std::to_string(id));
    // An unknown id is ignored; the entry in `m_played` stays as history.
    m_active.erase(id);
}

void HeadlessAudioBackend::pauseAllEffects() {
    m_calls.push_back("pauseAllEffects");
    for (auto& [id, state] : m_active) {
        state = EffectState::Paused;
    }
}

void HeadlessAudioBackend::resumeAllEffects() {
    m_calls.push_back("resumeAllEffects");
    for (auto& [id, state] : m_active) {
        state = EffectState::Playing;
    }
}

void HeadlessAudioBackend::stopAllEffects() {
    m_calls.push_back("stopAllEffects");
    m_active.clear();
}

void HeadlessAudioBackend::unloadEffect(const std::string& file) {
    m_calls.push_back("unloadEffect " + file);
    // Forgets the preload only; effects already active keep their state.
    m_preloaded.erase(std::remove(m_preloaded.begin(), m_preloaded.end(), file), m_preloaded.end());
}

} // namespace engine
