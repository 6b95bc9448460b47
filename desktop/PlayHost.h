#pragma once

// match3's play modes: --replay FILE shows a recorded play in the window, --record FILE
// records the play of --level N, --dump-state N prints the level's state every N frames.
// Replays and recordings step the level as the headless replay player does (each frame: the
// inputs, the rules engine's step, then the engine's frame with its drawing, 1/60 s each), on
// a fresh save in a scratch folder, so that what is recorded in the window plays back
// headless to the same end and what was recorded headless shows the same here.

#include "desktop/Options.h"
#include "engine/base/RefPtr.h"
#include "game/board/ReplayPlayer.h"
#include "game/screens/GameScene.h"

#include <memory>
#include <string>

namespace engine {
class Node;
namespace sdl {
class SdlApp;
}
} // namespace engine

namespace desktop {

class PlayHost {
public:
    static constexpr float kFrameTime = ReplayPlayer::kFrameTime;
    // How long the end of a replay stays on screen before the program exits (not with --fast).
    static constexpr float kEndHoldSeconds = 1.5f;

    explicit PlayHost(const Options& options) : m_options(options) {}
    ~PlayHost();
    PlayHost(const PlayHost&) = delete;
    PlayHost& operator=(const PlayHost&) = delete;

    // True when the command line asks for one of the play modes.
    bool active() const;
    // The fresh save replays and recordings play on: a new scratch folder (removed when the
    // host goes). Empty when the options keep the saved game, or with `error` when it cannot
    // be made.
    std::string scratchDataFolder(std::string& error);

    // Sets the play up: the replay read from its file (bounded; a refused file is named with
    // its reason), or the level of --level. False with `error`.
    bool start(const std::string& assets, std::string& error);
    // Frames until the window closes, the program ends, the replay is over or the screenshot
    // is taken; then the recording is written. False with `error` (a screenshot or the
    // recording could not be written).
    bool run(engine::sdl::SdlApp& app, std::string& error);

private:
    bool startReplay(const std::string& assets, std::string& error);
    bool startLevel(std::string& error);
    // The game scene now running, or null.
    GameScene* runningGameScene() const;
    // One frame of the rules; false once a replay is over.
    bool stepRules();
    void dumpState(const engine::sdl::SdlApp& app) const;
    // Writes the recording once; false with `error` when the file cannot be written.
    bool finishRecording(std::string& error);

    Options m_options;
    std::string m_scratch;
    std::unique_ptr<ReplayPlayer> m_player;
    engine::RefPtr<engine::Node> m_replayScene;
    // The recorded level's layer, kept until its play is written.
    engine::RefPtr<GameScene> m_recorded;
    bool m_recordingDone = false;
};

} // namespace desktop
