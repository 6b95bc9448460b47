/*
 * Drives the game by stepping the director frame by frame and tapping buttons through the event
 * dispatcher. The constructor sets the folders and the frame size before reachMap launches the
 * app, and playLevelOne needs the map that reachMap leaves running. Each stage polls with
 * stepUntil for a scene, window or button, and one that never comes ends the run with false.
 * During the level, the polling function also feeds in the recorded inputs or lets the bot move.
 */
#include "tests/playthrough/program/PlayThrough.h"

#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/AppDelegate.h"
#include "game/app/StartScene.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/CoinManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/WorldScene.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameWin.h"
#include "tests/support/RunningLayer.h"
#include "tools/sim/SimTurn.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace playthrough {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testing_support::runningLayer;

// Null when the top window is of another type, so callers can poll for the type they expect.
template <typename T> T* topWindow() {
    return dynamic_cast<T*>(TQWindowsManager::getInstance()->getTopWindow());
}

// A finger on the centre of `node`.
void tap(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    // Both touches land on the same point with no frame between them. They are aimed at a place,
    // not at the node, so the node has to be on screen and uncovered.
    input->dispatchTouchBegan(0, at);
    input->dispatchTouchEnded(0, at);
}

// A button a player can press: shown, taking touches.
engine::ui::Button* pressable(engine::Node* root, const char* name) {
    auto* button = root ? UIUtils::seekNodeByName<engine::ui::Button>(root, name) : nullptr;
    return button && button->isVisibleInTree() && button->isTouchEnabled() ? button : nullptr;
}

} // namespace

std::string SavedState::line() const {
    // Five ints of at most 11 characters and 39 characters of labels make 94, so 160 bytes never
    // cut the line short.
    char text[160];
    std::snprintf(text, sizeof text, "unlocked=%d stars1=%d score1=%d coins=%d power=%d", unlocked,
                  stars1, score1, coins, power);
    return text;
}

SavedState currentState() {
    const LevelManager* levels = LevelManager::getInstance();
    SavedState state;
    state.unlocked = levels->getUnlockedMaxLevel();
    state.stars1 = levels->getLevelStarNum(1);
    state.score1 = levels->getLevelBestScore(1);
    state.coins = CoinManager::getInstance()->getCurrentCoin();
    state.power = EnergyManager::getInstance()->getPower();
    return state;
}

PlayThrough::PlayThrough(const std::string& dataDir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(M3_ASSET_DIR);
    files->setWritablePath(dataDir);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize({720, 1280});
    // Nobody looks at a headless frame.
    director->setDrawsFrames(false);
}

bool PlayThrough::stepUntil(const char* what, float seconds, const std::function<bool()>& done) {
    // Time is counted in frames of game time, not by the clock: 10 seconds are about 600 steps.
    // `done` runs before each frame and once more after the last, so a condition met by the final
    // frame still counts.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
        if (done()) {
            return true;
        }
        engine::Director::getInstance()->mainLoop(kFrame);
    }
    if (done()) {
        return true;
    }
    std::fprintf(stderr, "playthrough: no %s after %.0f s\n", what, seconds);
    return false;
}

void PlayThrough::stepSeconds(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
        engine::Director::getInstance()->mainLoop(kFrame);
    }
}

bool PlayThrough::reachMap() {
    // Static, so the app lives on after this call while the later stages run on it.
    static AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "playthrough: the game did not start\n");
        return false;
    }
    engine::ui::Button* start = nullptr;
    if (!stepUntil("start button", 10, [&start] {
            StartScene* title = runningLayer<StartScene>();
            start = title && title->isLoaded() ? pressable(title, "StartButton") : nullptr;
            // A button that is still fading in is not accepted.
            return start != nullptr && start->getOpacity() == 255;
        })) {
        return false;
    }
    tap(start);
    if (!stepUntil("world map", 5, [] { return runningLayer<WorldScene>() != nullptr; })) {
        return false;
    }
    // The first scroll and any unlock animation.
    stepSeconds(3);
    return true;
}

std::string PlayThrough::levelButtonImage(int level) const {
    const WorldScene* map = runningLayer<WorldScene>();
    return map ? map->getLevelButtonImage(level) : "";
}

bool PlayThrough::playLevelOne(const Replay& replay, Replay* record) {
    WorldScene* map = runningLayer<WorldScene>();
    if (!map || !map->getLevelButton(1)) {
        std::fprintf(stderr, "playthrough: no level 1 button\n");
        return false;
    }
    // Taps go to a place on the screen, so the button has to be brought into view first.
    map->jumpToLevel(1);
    stepSeconds(0.1f);
    tap(map->getLevelButton(1));
    engine::ui::Button* play = nullptr;
    if (!stepUntil("start window", 5, [&play] {
            GameStartShow* window = topWindow<GameStartShow>();
            play = window ? pressable(window, "PlayButton") : nullptr;
            return play != nullptr;
        })) {
        return false;
    }
    stepSeconds(1); // its slide
    // The deal follows from the generator's state when the level starts.
    engine::seedRandom(replay.seed);
    // Both generators are seeded after the waiting and right before the tap, because frames
    // stepped in between could draw numbers and change the deal.
    srand48(static_cast<long>(replay.seed));
    tap(play);
    GameScene* level = nullptr;
    if (!stepUntil("level", 5, [&level] {
            level = runningLayer<GameScene>();
            return level && level->getLogic();
        })) {
        return false;
    }
    std::printf("started %s\n", currentState().line().c_str());
    // Flushed at once, so the line is not lost in the buffer if the process is killed later.
    std::fflush(stdout);

    GameLogic& logic = *level->getLogic();
    std::mt19937 botRandom(replay.seed);
    if (record) {
        logic.recordPlay(replay.seed);
    }
    std::size_t next = 0;
    // A replay gets 600 frames beyond its recorded length for the win window to appear before the
    // run gives up.
    const int lastFrame = record ? ReplayLimits::kMaxFrames : replay.frames + 600;
    const bool won = stepUntil("win window", 600, [&] {
        if (topWindow<GameWin>() || logic.m_frame > lastFrame) {
            // Also true once the frame limit has passed, so `won` alone does not prove a win; the
            // window is looked up again after the loop.
            return true;
        }
        if (record) {
            sim::botTurn(logic, 0.0, botRandom);
        } else {
            // Inputs must be in order of frame. With inputs at frames 10, 10 and 12, frame 10
            // delivers two and leaves `next` at the third, so none is sent twice.
            while (next < replay.inputs.size() && replay.inputs[next].frame <= logic.m_frame) {
                ReplayPlayer::deliver(logic, replay.inputs[next].event);
                ++next;
            }
        }
        return false;
    });
    // Copied before the home tap, which leaves the level that `logic` belongs to.
    if (record && logic.recordedPlay()) {
        *record = *logic.recordedPlay();
    }
    GameWin* win = topWindow<GameWin>();
    if (!won || !win) {
        std::fprintf(stderr, "playthrough: level 1 was not won\n");
        return false;
    }
    engine::ui::Button* home = nullptr;
    if (!stepUntil("home button", 5, [&home, win] {
            home = pressable(win, "CloseButton");
            return home != nullptr;
        })) {
        return false;
    }
    stepSeconds(1);
    tap(home);
    if (!stepUntil("world map", 5, [] { return runningLayer<WorldScene>() != nullptr; })) {
        return false;
    }
    stepSeconds(3); // the unlock animation
    return true;
}

} // namespace playthrough
