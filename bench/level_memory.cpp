// Resident memory while levels are played one after another in one process, in a window drawn
// by the software renderer (SDL's offscreen driver unless a display is asked for): the game's
// start-up, then levels 1 to N, each started as the start window starts it and played from its
// replay in bench/data/replays until its result window opens. Prints the resident memory after
// each level, then the figures that matter: after level 10, after the last, and the peak.
//
//   bench_level_memory [--levels N] [--replays DIR] [--record] [--display]
//
// --record plays each level with the simulator's bot instead and writes its replay to DIR
// (recorded through the same screens, so it plays back the same).

#include "Classes/TQWindowsManager.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameLose.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameWin.h"
#include "game/screens/PlaySession.h"
#include "tools/sim/SimTurn.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#ifndef M3_REPLAY_DIR
#define M3_REPLAY_DIR ""
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The most the process has held resident, as the kernel counts it for statm (VmHWM).
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0; // kB
        }
    }
    return 0;
}

GameScene* runningLevel() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<GameScene*>(scene->getChildByName(GameScene::NODE_NAME)) : nullptr;
}

std::string replayPath(const std::string& dir, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level_%03d.replay", level);
    return dir + name;
}

struct Args {
    int levels = 20;
    std::string replays = M3_REPLAY_DIR;
    bool record = false;
    bool display = false;
};

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--levels" && i + 1 < argc) {
            args.levels = std::atoi(argv[++i]);
        } else if (flag == "--replays" && i + 1 < argc) {
            args.replays = argv[++i];
        } else if (flag == "--record") {
            args.record = true;
        } else if (flag == "--display") {
            args.display = true;
        } else {
            return false;
        }
    }
    return args.levels >= 1 && args.levels <= DataManager::kLevelCount;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs("usage: bench_level_memory [--levels 1-200] [--replays DIR] [--record] "
                   "[--display]\n",
                   stderr);
        return 2;
    }
    if (!args.display) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    char dataDir[] = "/tmp/m3-level-memory-XXXXXX";
    if (!mkdtemp(dataDir)) {
        std::perror("mkdtemp");
        return 1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(M3_ASSET_DIR);
    files->setWritablePath(dataDir);

    engine::sdl::SdlApp window;
    window.setFrameSizeHandler([](const engine::Size& pixels) {
        engine::Director::getInstance()->setFrameSize(pixels);
        AutoSceneSize::getInstance()->setVirtualScreenWidth(AppDelegate::DESIGN_WIDTH);
    });
    engine::sdl::SdlApp::WindowOptions options;
    options.softwareRenderer = true;
    std::string error;
    if (window.open(options, error) != engine::sdl::SdlApp::OpenResult::OK) {
        std::fprintf(stderr, "bench_level_memory: %s\n", error.c_str());
        return 1;
    }
    AppDelegate game;
    game.setFirstScene([] { return true; }); // levels start below, one after another
    game.applicationDidFinishLaunching();
    std::printf("after start-up: %.1f MB\n", residentMegabytes());

    double atTen = 0;
    double atLast = 0;
    for (int level = 1; level <= args.levels; ++level) {
        Replay replay;
        replay.level = level;
        replay.seed = static_cast<std::uint32_t>(level);
        if (!args.record) {
            std::ifstream in(replayPath(args.replays, level));
            std::stringstream text;
            text << in.rdbuf();
            ReplayReadResult read = readReplay(text.str());
            if (!read.ok) {
                std::fprintf(stderr, "bench_level_memory: no replay for level %d in %s\n", level,
                             args.replays.c_str());
                return 1;
            }
            replay = read.replay;
        }
        // As the start window's play button starts a level.
        TQWindowsManager::getInstance()->closeAllWindows();
        if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) {
            return 1;
        }
        engine::seedRandom(replay.seed);
        PlaySession::begin();
        if (!GameScene::startLevel()) {
            return 1;
        }
        GameLogic* logic = nullptr;
        std::mt19937 bot(replay.seed);
        std::size_t next = 0;
        bool won = false;
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
            window.pumpEvents();
            window.frame(kFrame);
            GameScene* scene = runningLevel();
            if (!logic && scene && scene->getLogic()) {
                logic = scene->getLogic();
                if (args.record) {
                    logic->recordPlay(replay.seed);
                }
            }
            if (!logic) {
                continue;
            }
            TQWindow* top = TQWindowsManager::getInstance()->getTopWindow();
            if (dynamic_cast<GameWin*>(top) || dynamic_cast<GameLose*>(top)) {
                won = dynamic_cast<GameWin*>(top) != nullptr;
                break;
            }
            if (args.record) {
                sim::botTurn(*logic, 0.0, bot);
            } else {
                while (next < replay.inputs.size() && replay.inputs[next].frame <= logic->m_frame) {
                    ReplayPlayer::deliver(*logic, replay.inputs[next].event);
                    ++next;
                }
            }
        }
        if (args.record && logic && logic->recordedPlay()) {
            std::ofstream(replayPath(args.replays, level)) << writeReplay(*logic->recordedPlay());
        }
        // The result window's slide and stars, as a player sees them.
        for (int frame = 0; frame < 120; ++frame) {
            window.pumpEvents();
            window.frame(kFrame);
        }
        const double resident = residentMegabytes();
        std::printf("level %d %s: %.1f MB\n", level, won ? "won" : "lost", resident);
        std::fflush(stdout);
        if (level == 10) {
            atTen = resident;
        }
        atLast = resident;
    }
    if (args.levels >= 10) {
        std::printf("resident after level 10: %.1f MB, after level %d: %.1f MB (%+.1f MB); "
                    "peak %.1f MB\n",
                    atTen, args.levels, atLast, atLast - atTen, peakMegabytes());
    }
    window.close();
    std::filesystem::remove_all(dataDir);
    return 0;
}
