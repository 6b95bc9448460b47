/*
 * Runs a level inside the window frame by frame, either replaying a recorded play or recording a
 * live one. start fills m_player and m_replayScene for a replay, or m_recorded for a recording,
 * and these members later decide which path stepRules, dumpState and finishRecording take. It has
 * to come before run, which reads m_player up front to choose its pacing. run then repeats the
 * rules step, the drawn frame and the optional dump or screenshot, and at the end writes the
 * recording and releases the level.
 */
#include "desktop/PlayHost.h"

#include "Classes/TQAudioManager.h"
#include "desktop/LevelStart.h"
#include "desktop/PlayState.h"
#include "desktop/StartChecks.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameLogic.h"
#include "game/board/Replay.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameScene.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace desktop {

namespace {

// At most `limit` + 1 bytes of the file, so that the reader can refuse one that is too large
// without the whole of it being read. False when the file cannot be opened.
bool readBounded(const std::string& path, std::size_t limit, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // One byte more than the limit is asked for, so an oversized file shows by its length: with a
    // limit of 10, a 25-byte file yields 11 bytes. A shorter file ends the read early, which is no
    // error here; gcount trims the padding.
    text.assign(limit + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

} // namespace

PlayHost::~PlayHost() {
    // m_scratch is set only after mkdtemp succeeded, so only a folder made by this object is
    // deleted. The error code keeps a failed removal from throwing out of the destructor.
    if (!m_scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_scratch, ignored);
    }
}

bool PlayHost::active() const {
    return !m_options.replay.empty() || !m_options.record.empty() || m_options.dumpState > 0;
}

std::string PlayHost::scratchDataFolder(std::string& error) {
    // With --dump-state alone the saved game is used and `error` stays untouched, so the caller
    // tells this empty result from a failure by looking at `error`.
    if (m_options.replay.empty() && m_options.record.empty()) {
        return "";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "match3-play-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a scratch data folder for the play";
        return "";
    }
    m_scratch = pattern;
    return m_scratch;
}

bool PlayHost::start(const std::string& assets, std::string& error) {
    // A replay takes precedence: when --record is given too, no recording is set up.
    if (!m_options.replay.empty()) {
        return startReplay(assets, error);
    }
    return startLevel(error);
}

bool PlayHost::startReplay(const std::string& assets, std::string& error) {
    std::string text;
    if (!readBounded(m_options.replay, ReplayLimits::kMaxBytes, text)) {
        error = "cannot read the replay " + m_options.replay;
        return false;
    }
    const ReplayReadResult read = readReplay(text);
    if (!read.ok) {
        error = "the replay " + m_options.replay + " is refused: " + read.error +
                (read.line > 0 ? " (line " + std::to_string(read.line) + ")" : "");
        return false;
    }
    // Checked before a scene is made, so a replay of a missing level leaves the director as it
    // was.
    if (std::string problem = startLevelProblem(assets, read.replay.level); !problem.empty()) {
        error = "the replay " + m_options.replay + " plays a missing level: " + problem;
        return false;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    // Held until run ends, because dumpState uses this scene as the replay's board node.
    m_replayScene.reset(scene);
    GameScene::addBoardSheets();
    TQAudioManager::getInstance()->playBackgroundMusic("game_background.mp3", true);
    m_player = std::make_unique<ReplayPlayer>();
    if (!m_player->start(read.replay, scene)) {
        error = "cannot set up level " + std::to_string(read.replay.level) + " of the replay";
        return false;
    }
    return true;
}

bool PlayHost::startLevel(std::string& error) {
    const bool recording = !m_options.record.empty();
    // A recording holds its seed: one is drawn when none is given.
    const std::uint32_t seed = m_options.seed ? *m_options.seed : std::random_device{}();
    if (recording) {
        // Both calls precede the level's set-up, so that random numbers drawn during the set-up
        // already come from the recorded seed.
        GameScene::setHostStepped(true);
        engine::seedRandom(seed);
    }
    const bool started = desktop::startLevel(m_options.level);
    GameScene* scene = started ? runningGameScene() : nullptr;
    if (!scene) {
        error = "cannot set up level " + std::to_string(m_options.level);
        return false;
    }
    if (recording) {
        scene->getLogic()->recordPlay(seed);
        // This reference keeps the layer alive after the player leaves it, so its play can still
        // be collected.
        m_recorded.reset(scene);
    }
    return true;
}

GameScene* PlayHost::runningGameScene() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Null on a scene without a game layer, such as the map; callers have to test for it.
    return scene ? scene->getChildByName<GameScene*>(GameScene::NODE_NAME) : nullptr;
}

bool PlayHost::stepRules() {
    // Only a replay can return false here; live play goes on until the window closes, the program
    // ends or the screenshot is taken.
    if (m_player) {
        return m_player->stepRules();
    }
    GameScene* scene = runningGameScene();
    // Comparing addresses works because m_recorded still holds the old layer: a new one cannot be
    // given the same address.
    if (m_recorded && scene != m_recorded.get()) {
        // The player left the recorded level (play again or home): its play is complete.
        std::string error;
        if (!finishRecording(error)) {
            engine::log("[PlayHost] %s", error.c_str());
        }
    }
    // Tests the option and not m_recorded: host stepping stays on until run ends, so a level
    // opened after the recorded one needs its steps from here too.
    if (scene && !m_options.record.empty()) {
        scene->hostStep(kFrameTime);
    }
    return true;
}

void PlayHost::dumpState(const engine::sdl::SdlApp& app) const {
    const GameLogic* logic = nullptr;
    const engine::Node* board = nullptr;
    if (m_player) {
        logic = m_player->logic();
        board = m_replayScene.get();
    } else if (GameScene* scene = runningGameScene()) {
        logic = scene->getLogic();
        board = scene;
    }
    if (!logic || !board) {
        return;
    }
    const std::string line = stateJson(
        *logic, *board, [&app](const engine::Vec2& design) { return app.designToWindow(design); });
    std::printf("%s\n", line.c_str());
    // Flushed per line so that a script reading through a pipe gets each state at once.
    std::fflush(stdout);
}

bool PlayHost::finishRecording(std::string& error) {
    if (m_recordingDone || !m_recorded) {
        return true;
    }
    // Set before the write, so the later call from run does not write a second time.
    m_recordingDone = true;
    const Replay* play = m_recorded->getLogic()->recordedPlay();
    m_recorded.reset();
    if (!play) {
        error = "no play was recorded";
        return false;
    }
    std::ofstream file(m_options.record, std::ios::binary | std::ios::trunc);
    file << writeReplay(*play);
    // Closing flushes the buffer, so the test below also catches errors that show only then, such
    // as a full disk.
    file.close();
    if (!file) {
        error = "cannot write the recording " + m_options.record;
        return false;
    }
    engine::log("[PlayHost] play recorded: %d frames, %zu inputs", play->frames,
                play->inputs.size());
    return true;
}

bool PlayHost::run(engine::sdl::SdlApp& app, std::string& error) {
    engine::Director* director = engine::Director::getInstance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const bool paced = !(m_player && m_options.fast);
    const bool screenshot = !m_options.screenshot.empty();
    // About 90 frames for 1.5 s at 1/60 s each; with --fast it is 0 and the loop ends on the frame
    // that ends the replay, once it is drawn.
    const int endHoldFrames = paced ? static_cast<int>(kEndHoldSeconds / kFrameTime) : 0;
    int frame = 0;
    int framesAfterEnd = -1; // counts once a replay is over
    bool ok = true;
    while (!director->isEnded() && app.pumpEvents()) {
        if (director->isPaused()) {
            // Passing null leaves the event in the queue for pumpEvents. Paused rounds step no
            // rules and do not count as frames.
            SDL_WaitEventTimeout(nullptr, 100); // minimised
            continue;
        }
        const Uint64 began = SDL_GetPerformanceCounter();
        // After the end the rules are no longer stepped, but frames are still drawn. m_player is
        // set here, since only a replay makes stepRules return false.
        if (framesAfterEnd < 0 && !stepRules()) {
            framesAfterEnd = 0;
            std::printf("replay end: %s\n", currentEnd(*m_player->logic()).line().c_str());
            std::fflush(stdout);
        }
        // `frame` counts finished frames: with --frames 3 the picture is taken in the round that
        // starts with frame at 2. That frame is presented only after it is saved.
        const bool shotNow = screenshot && frame + 1 == m_options.frames;
        app.frame(kFrameTime, !shotNow);
        ++frame;
        if (m_options.dumpState > 0 && frame % m_options.dumpState == 0) {
            dumpState(app);
        }
        if (shotNow) {
            ok = app.saveScreenshot(m_options.screenshot, error);
            app.present();
            break;
        }
        // A screenshot run skips this exit, so a replay that ends early still reaches the
        // requested frame.
        if (framesAfterEnd >= 0 && !screenshot && framesAfterEnd++ >= endHoldFrames) {
            break;
        }
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - began) /
                             static_cast<double>(frequency);
        if (paced && spent < kFrameTime) {
            // The rest is cut to whole milliseconds: a frame that took 5 ms sleeps 11 ms, not
            // 11.67.
            SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000.0));
        }
    }
    if (screenshot && ok && frame < m_options.frames) {
        error = "the program ended before the screenshot";
        ok = false;
    }
    std::string recordError;
    // Reached however the loop ended, so closing the window in mid-level still writes the play up
    // to that point.
    if (!finishRecording(recordError)) {
        error = recordError;
        ok = false;
    }
    // The player goes before the scene it was started on, and both before the director drops its
    // scenes.
    m_player.reset();
    m_replayScene.reset();
    GameScene::setHostStepped(false);
    director->end();
    director->mainLoop(0); // lets the director drop its scenes
    return ok;
}

} // namespace desktop
