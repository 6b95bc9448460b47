#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Plays nothing; keeps the state a real device would have and a log of every request, so
// tests can read what the game asked for.
class HeadlessAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };
    enum class EffectState { Playing, Paused };

    struct PlayedEffect {
        unsigned int id;
        std::string file;
        bool loop;
        float pitch;
        float pan;
        float gain;
    };

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_musicState == MusicState::Playing; }

    void preloadEffect(const std::string& file) override;
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;

    // Every request in order, e.g. "playBackgroundMusic menu_background.mp3 loop".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    const std::string& currentTrack() const { return m_track; }
    MusicState musicState() const { return m_musicState; }
    bool trackLoops() const { return m_loop; }
    const std::vector<std::string>& preloadedEffects() const { return m_preloaded; }
    const std::set<std::string>& preloadedMusic() const { return m_preloadedMusic; }
    const std::vector<PlayedEffect>& playedEffects() const { return m_played; }
    // Effects not stopped yet (looping ones, or ones a test has not ended), by id.
    const std::map<unsigned int, EffectState>& activeEffects() const { return m_active; }

private:
    std::vector<std::string> m_calls;
    std::string m_track;
    MusicState m_musicState = MusicState::Stopped;
    bool m_loop = false;
    std::set<std::string> m_preloadedMusic;
    std::vector<std::string> m_preloaded;
    std::vector<PlayedEffect> m_played;
    std::map<unsigned int, EffectState> m_active;
    unsigned int m_nextId = 1;
};

// The installed backend when it is the headless one, else null.
HeadlessAudioBackend* getHeadlessAudioBackend();

} // namespace engine
