/*
 * Passes sound requests to the engine's audio backend, filtered by two switches that are read from
 * the key-value store when the single instance is made. Effects are dropped while their switch is
 * off, whereas music is still handed to the backend and then paused. A switch change is not
 * written to the store here; it only runs the save call-back, which can read the new values from
 * the getters.
 */
#include "Classes/TQAudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Singletons.h"
#include "engine/storage/KeyValueStore.h"

namespace {
engine::Singleton<TQAudioManager> s_instance;
} // namespace

TQAudioManager* TQAudioManager::getInstance() {
    return s_instance.get([] { return new TQAudioManager(); },
                          [](TQAudioManager* instance) { delete instance; });
}

TQAudioManager::TQAudioManager() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    m_musicOn = store->getBoolForKey(kMusicKey, true);
    m_effectsOn = store->getBoolForKey(kEffectsKey, true);
}

void TQAudioManager::preloadSoundEffects(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        engine::getAudioBackend().preloadEffect(file);
    }
}

void TQAudioManager::preloadBackgroundMusic(const char* file) {
    engine::getAudioBackend().preloadBackgroundMusic(file);
}

void TQAudioManager::playEffect(const char* file) {
    if (m_effectsOn) {
        engine::getAudioBackend().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    }
}

void TQAudioManager::unloadEffect(const char* file) {
    engine::getAudioBackend().unloadEffect(file);
}

void TQAudioManager::stopAllEffects() {
    engine::getAudioBackend().stopAllEffects();
}

void TQAudioManager::playBackgroundMusic(const char* file, bool loop) {
    engine::AudioBackend& audio = engine::getAudioBackend();
    audio.playBackgroundMusic(file, loop);
    // The pause has to follow the start, since it acts on the track just handed over.
    if (!m_musicOn) {
        audio.pauseBackgroundMusic();
    }
}

void TQAudioManager::pauseBackgroundMusic() {
    engine::getAudioBackend().pauseBackgroundMusic();
}

void TQAudioManager::resumeBackgroundMusic() {
    if (m_musicOn) {
        engine::getAudioBackend().resumeBackgroundMusic();
    }
}

void TQAudioManager::setBackgroundMusicOn(bool on) {
    // Setting the value already held must change nothing: a repeated "on" would otherwise save
    // again and resume a track paused through pauseBackgroundMusic.
    if (on == m_musicOn) {
        return;
    }
    // Set before the save, so that a call-back asking isBackgroundMusicOn gets the new value.
    m_musicOn = on;
    saveAudioData();
    if (on) {
        engine::getAudioBackend().resumeBackgroundMusic();
    } else {
        engine::getAudioBackend().pauseBackgroundMusic();
    }
}

void TQAudioManager::setSoundEffectOn(bool on) {
    if (on == m_effectsOn) {
        return;
    }
    m_effectsOn = on;
    saveAudioData();
    if (on) {
        // Only effects that were started before the switch went off can continue here, as
        // playEffect starts none in between.
        engine::getAudioBackend().resumeAllEffects();
    } else {
        engine::getAudioBackend().pauseAllEffects();
    }
}

void TQAudioManager::saveAudioData() {
    if (m_saveCallback) {
        m_saveCallback();
    }
}
