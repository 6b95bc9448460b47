/*
 * Chooses the audio backend and hands it to the engine. openSound tries the device first, then
 * optionally wraps the result in LoggedAudio, which owns the inner backend and forwards each call
 * to it. When no device opens, a headless backend takes its place under the logger, so requests
 * are still logged.
 */
#include "desktop/Sound.h"

#include "desktop/Display.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace desktop {

namespace {

// The sound device, or null (with the line that says why) when it cannot be opened.
std::unique_ptr<engine::AudioBackend> openDevice() {
    auto audio = std::make_unique<engine::sdl::SdlAudio>();
    std::string audioError;
    bool opened = false;
    {
        // The sound libraries' own complaints would bury the one line below; our own log lines
        // are held meanwhile and written after.
        std::vector<std::string> held;
        // The sink refers to the local `held`, so it has to be removed before this block ends.
        engine::setLogSink([&held](const std::string& line) { held.push_back(line); });
        StderrMute mute;
        opened = audio->open(audioError);
        // Taken out before the loop below: with the sink still in place, each line logged there
        // would be added to `held` while it is being walked.
        engine::setLogSink({});
        mute.end();
        for (const std::string& line : held) {
            // Passed as an argument, so a percent sign in a held line is not read as a format.
            engine::log("%s", line.c_str());
        }
    }
    if (!opened) {
        engine::log("no sound: %s", audioError.c_str());
        return nullptr;
    }
    return audio;
}

} // namespace

void openSound(const SoundSetup& setup) {
    std::unique_ptr<engine::AudioBackend> backend;
    if (setup.device) {
        backend = openDevice();
    }
    if (setup.logRequests) {
        // LoggedAudio calls its inner backend without a null test, so it must be given one.
        if (!backend) {
            backend = std::make_unique<engine::HeadlessAudioBackend>();
        }
        backend = std::make_unique<LoggedAudio>(std::move(backend));
    }
    // With no device and no logging nothing is installed, and the engine keeps the backend it has.
    if (backend) {
        engine::setAudioBackend(std::move(backend));
    }
}

LoggedAudio::LoggedAudio(std::unique_ptr<engine::AudioBackend> inner) : m_inner(std::move(inner)) {}

void LoggedAudio::preloadBackgroundMusic(const std::string& file) {
    m_inner->preloadBackgroundMusic(file);
}

void LoggedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // Logged before the call is passed on, so the line records the request whether or not anything
    // is heard.
    engine::log("[Sound] music %s%s", engine::logText(file).c_str(), loop ? " loop" : "");
    m_inner->playBackgroundMusic(file, loop);
}

void LoggedAudio::pauseBackgroundMusic() {
    engine::log("[Sound] music paused");
    m_inner->pauseBackgroundMusic();
}

void LoggedAudio::resumeBackgroundMusic() {
    engine::log("[Sound] music resumed");
    m_inner->resumeBackgroundMusic();
}

void LoggedAudio::stopBackgroundMusic() {
    engine::log("[Sound] music stopped");
    m_inner->stopBackgroundMusic();
}

bool LoggedAudio::isBackgroundMusicPlaying() const {
    return m_inner->isBackgroundMusicPlaying();
}

void LoggedAudio::preloadEffect(const std::string& file) {
    m_inner->preloadEffect(file);
}

unsigned int LoggedAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    engine::log("[Sound] effect %s%s", engine::logText(file).c_str(), loop ? " loop" : "");
    // The id comes from the inner backend and is handed back unchanged, so stopEffect can pass it
    // straight on. Pitch, pan and gain are forwarded but not logged.
    return m_inner->playEffect(file, loop, pitch, pan, gain);
}

void LoggedAudio::stopEffect(unsigned int id) {
    m_inner->stopEffect(id);
}

void LoggedAudio::pauseAllEffects() {
    m_inner->pauseAllEffects();
}

void LoggedAudio::resumeAllEffects() {
    m_inner->resumeAllEffects();
}

void LoggedAudio::stopAllEffects() {
    m_inner->stopAllEffects();
}

void LoggedAudio::unloadEffect(const std::string& file) {
    m_inner->unloadEffect(file);
}

} // namespace desktop
