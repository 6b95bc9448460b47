#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

// The only way the game plays sound: one background track and short effects, behind the
// player's two switches (music, sound effects). A switch change runs the save call-back.
class TQAudioManager : public engine::Ref {
public:
    using SaveCallback = std::function<void()>;

    // Created on first use with both switches read from the key-value store (default on).
    static TQAudioManager* getInstance();

    void preloadSoundEffects(const std::vector<std::string>& files);
    void preloadBackgroundMusic(const char* file);
    // Plays once when effects are on; otherwise nothing (and nothing is replayed later).
    void playEffect(const char* file);
    void unloadEffect(const char* file);
    void stopAllEffects();

    // Starts the track; with music off it is paused at once, so switching music on later
    // resumes this very track.
    void playBackgroundMusic(const char* file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    bool isBackgroundMusicOn() const { return m_musicOn; }
    bool isSoundEffectOn() const { return m_effectsOn; }
    void setBackgroundMusicOn(bool on);
    void setSoundEffectOn(bool on);

    void setSaveCallback(SaveCallback callback) { m_saveCallback = std::move(callback); }
    void saveAudioData();

    static constexpr const char* kMusicKey = "IsBackgroundMusicOn";
    static constexpr const char* kEffectsKey = "IsSoundEffectOn";

private:
    TQAudioManager();

    SaveCallback m_saveCallback;
    bool m_musicOn = true;
    bool m_effectsOn = true;
};
